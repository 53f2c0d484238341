"""The painting package's tests (run by ctest: python3 -m unittest art.tests.test_x from tools/)."""
