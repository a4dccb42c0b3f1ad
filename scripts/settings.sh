# Sourced by the scripts that build, test or measure: the settings they share.
ondrel_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Pixel tests pin Mesa's llvmpipe: same rasterisation offscreen and on Xvfb.
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
# Sanitized builds: leaks fail a run, and every report stops it.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
# GCC 12's leak checker misreads the dynamic TLS of glibc 2.36 and crashes in
# its tracer at exit ("Tracer caught signal 11"); it is told not to track it.
export LSAN_OPTIONS="suppressions=$ondrel_root/tests/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
