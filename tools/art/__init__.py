"""The painting scripts of the picture assets, one package: run
`cd tools && /usr/bin/python3 -m art --list` (README.md beside this file)."""
