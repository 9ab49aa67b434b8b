# The roads: compile command, download callback, serial download, read-out
# and reconstruction commands.
# Sources append to K47_LIB_SOURCES (headless) or K47_VIEW_SOURCES (Qt);
# libraries they need append to K47_LIB_LINKS or K47_VIEW_LINKS.

macro(k47_strassen_targets)
endmacro()
