# The K472 device instance: the class, its stored data, its messages, new device, reset and sync, and the four function families.
# Sources append to K47_LIB_SOURCES (headless) or K47_VIEW_SOURCES (Qt);
# libraries they need append to K47_LIB_LINKS or K47_VIEW_LINKS.

macro(k47_devinstk472_targets)
endmacro()
