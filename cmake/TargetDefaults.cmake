# SPDX-License-Identifier: MIT
# What every target of the project is built with: the compiler's warnings, and Qt's string
# hygiene (no silent conversion between QString and 8-bit strings, so that every literal says
# what it is). Called once for each target, right after it is added.
function(set_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()
