# Sourced by every script that builds a tree (run.sh, test.sh, tools/sanitize.sh, tools/fuzz.sh), from
# the project's root: one ccache setting for all of them, so that every tree shares one cache.

# Objects match across clones in different folders.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
# The sanitizer tree precompiles its common headers (SORVANI_PCH); ccache caches what uses them only
# when it may ignore the macros and time stamps a precompiled header carries.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros"
# On a miss ccache takes the headers from the compiler's dependency file instead of running the
# preprocessor once more: a cold tree builds each file once, not twice.
export CCACHE_DEPEND=1
