# `cmake --install` (and `make install PREFIX=...`) installs the program as a desktop program:
# the executable in bin/, its menu entry in share/applications/ and its icon in the hicolor
# theme. Included after every add_subdirectory, so that the program's target exists.
include(GNUInstallDirs)

if(TARGET IfStatementQuiz)
    install(TARGETS IfStatementQuiz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/data/IfStatementQuiz.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/IfStatementQuiz.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
