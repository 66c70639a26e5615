suite_add_test(NAME tst_crdxformat SOURCES tst_crdxformat.cpp LIBS EditorCore)
suite_add_test(NAME tst_documentcommands SOURCES tst_documentcommands.cpp LIBS EditorCore SuiteTesting)
