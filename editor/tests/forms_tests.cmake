suite_add_test(NAME tst_frmtrackcard GUI SOURCES tst_frmtrackcard.cpp LIBS EditorForms SuiteTesting)
suite_add_test(NAME tst_trkcrdprogram DECOY_HOME SOURCES tst_trkcrdprogram.cpp LIBS Suite EditorCore)
target_compile_definitions(tst_trkcrdprogram PRIVATE
  TRKCRD_PATH="$<TARGET_FILE:Trkcrd>" TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
add_dependencies(tst_trkcrdprogram Trkcrd)
suite_add_test(NAME tst_frmcddrives GUI SOURCES tst_frmcddrives.cpp LIBS EditorForms SuiteTesting)
target_compile_definitions(tst_frmcddrives PRIVATE KESTREL_PATH="$<TARGET_FILE:Kestrel>")
add_dependencies(tst_frmcddrives Kestrel)
target_include_directories(tst_frmcddrives PRIVATE ${PROJECT_SOURCE_DIR}/platform/cdrom/tests)
suite_add_test(NAME tst_themestiles GUI SOURCES tst_themestiles.cpp LIBS EditorForms SuiteTesting)
suite_add_test(NAME tst_desktopintegration SOURCES tst_desktopintegration.cpp LIBS Qt6::Core)
target_compile_definitions(tst_desktopintegration PRIVATE
  SCRIPT="${PROJECT_SOURCE_DIR}/scripts/desktop-integration")
suite_add_test(NAME tst_addtracks GUI SOURCES tst_addtracks.cpp LIBS EditorForms SuiteTesting)
