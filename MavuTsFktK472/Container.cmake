# The containers (button, rocker) and the family root with its actuation,
# disable behaviour and rocker status objects.
# Sources append to TSFKT_SOURCES; libraries to TSFKT_LINKS.

macro(k47_tsfkt_container_targets)
endmacro()
