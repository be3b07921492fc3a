# SPDX-License-Identifier: MIT
# add_gzip_target(target file...): a target of the default build that compresses each file to
# file.gz the way Debian wants it: the best compression, and no name or time stamp inside, so
# that the same file always gives the same bytes.
include_guard(GLOBAL)

function(add_gzip_target target)
    set(outputs)
    foreach(file IN LISTS ARGN)
        add_custom_command(OUTPUT ${file}.gz
            COMMAND gzip --best --no-name --force --keep ${file}
            DEPENDS ${file}
            VERBATIM)
        list(APPEND outputs ${file}.gz)
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
