// Built into every test program. Under ThreadSanitizer: Qt's libraries are not instrumented, so
// the sanitizer sees their memory calls (allocations, frees and copies made inside QtCore and
// QtGui, e.g. a QString freed by QtCore after its atomic reference count dropped, or images
// converted on QtGui's private thread pool) but not the atomics and locks that order them, and
// reports races that no code of ours takes part in. ignore_noninstrumented_modules makes it
// skip memory calls made from uninstrumented libraries; every access made by our own code is
// still checked.

#if defined(__SANITIZE_THREAD__)
extern "C" const char *__tsan_default_options() { return "ignore_noninstrumented_modules=1"; }
#endif
