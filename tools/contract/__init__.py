"""The tools' contract as one table of rows; tools/test_contract.py runs it."""
