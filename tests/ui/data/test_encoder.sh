#!/bin/sh
# Stands in for the encoder in the main window tests.
echo "test encoder $*"
