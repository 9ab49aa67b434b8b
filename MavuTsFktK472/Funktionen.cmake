# The button and rocker functions and their editing template.
# Sources append to TSFKT_SOURCES; libraries to TSFKT_LINKS.

macro(k47_tsfkt_funktionen_targets)
endmacro()
