# The dialogs: options, the two switching-time editors and the small dialogs (with the group-address text parser).
# Models (no Qt) append to K47_LIB_SOURCES, Qt views to K47_VIEW_SOURCES;
# libraries they need append to K47_LIB_LINKS or K47_VIEW_LINKS.

macro(k47_dialoge_targets)
endmacro()
