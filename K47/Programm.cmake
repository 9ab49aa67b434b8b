# The program: start-up, data module, settings, ETS callbacks, private messages, lifecycle, main window and the executable K47.
# Sources append to K47_LIB_SOURCES (headless) or K47_VIEW_SOURCES (Qt);
# libraries they need append to K47_LIB_LINKS or K47_VIEW_LINKS.

macro(k47_programm_targets)
endmacro()
