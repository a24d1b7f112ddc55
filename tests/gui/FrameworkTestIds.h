/*
 * Ids of strings used only by the framework tests: the test class name, a 63-character text, a
 * long text and an id the tests use as missing.
 */
#pragma once
#define IDS_TEST_CLASS  900
#define IDS_TEST_63     901
#define IDS_TEST_LONG   902
#define IDS_TEST_NONE   903
