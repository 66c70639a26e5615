suite_add_test(NAME tst_frmtrackcard GUI SOURCES tst_frmtrackcard.cpp LIBS EditorForms SuiteTesting)
suite_add_test(NAME tst_trkcrdprogram SOURCES tst_trkcrdprogram.cpp LIBS Suite)
target_compile_definitions(tst_trkcrdprogram PRIVATE
  TRKCRD_PATH="$<TARGET_FILE:Trkcrd>" TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
add_dependencies(tst_trkcrdprogram Trkcrd)
