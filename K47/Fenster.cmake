# The project windows: tree, list and cell grid binders, the project window, message window and quick help.
# Sources append to K47_LIB_SOURCES (headless) or K47_VIEW_SOURCES (Qt);
# libraries they need append to K47_LIB_LINKS or K47_VIEW_LINKS.

macro(k47_fenster_targets)
endmacro()
