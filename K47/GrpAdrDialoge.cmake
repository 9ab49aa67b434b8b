# The group-address dialogs: selection, change dialog and the consistency check of an import.
# Models (no Qt) append to K47_LIB_SOURCES, Qt views to K47_VIEW_SOURCES;
# libraries they need append to K47_LIB_LINKS or K47_VIEW_LINKS.

macro(k47_grpadrdialoge_targets)
endmacro()
