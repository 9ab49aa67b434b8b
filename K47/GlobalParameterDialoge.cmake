# The global-parameter transfer with its report, the device preview and the floating parameter help.
# Models (no Qt) append to K47_LIB_SOURCES, Qt views to K47_VIEW_SOURCES;
# libraries they need append to K47_LIB_LINKS or K47_VIEW_LINKS.

macro(k47_globalparameterdialoge_targets)
endmacro()
