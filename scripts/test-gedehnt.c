/* The stretch of scripts/test-gedehnt, preloaded (LD_PRELOAD) into the test
 * programs ctest starts: every sleep of the test process (nanosleep,
 * clock_nanosleep, usleep, sleep; std::this_thread::sleep_for and
 * QThread::msleep end in one of them) lasts K47_DEHNUNG times as long
 * (default 30), as if the process were scheduled that much more slowly.
 * A test that acts on a session at a state passes all the same; one that
 * acts after a while, or at a log line while the session runs on, does not.
 *
 * The library takes itself out of the environment at the start, so the
 * programs a test starts (etshost, K47, k472sim, the shell) run at their
 * own speed. In ctest it stretches nothing and stays in the environment,
 * which ctest hands on to each test program.
 *
 * Built by the script into the build folder:
 *   gcc -shared -fPIC -O2 -o test-gedehnt.so test-gedehnt.c -ldl */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int (*echtNanosleep)(const struct timespec*, struct timespec*);
static int (*echtClockNanosleep)(clockid_t, int, const struct timespec*, struct timespec*);
static double faktor = 1.0;

static void echteFunktionen(void) {
  if (!echtNanosleep) echtNanosleep = (int (*)(const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "nanosleep");
  if (!echtClockNanosleep)
    echtClockNanosleep = (int (*)(clockid_t, int, const struct timespec*, struct timespec*))dlsym(RTLD_NEXT,
                                                                                                 "clock_nanosleep");
}

__attribute__((constructor)) static void anfang(void) {
  echteFunktionen();
  if (strcmp(program_invocation_short_name, "ctest") == 0) return;
  const char* text = getenv("K47_DEHNUNG");
  char* ende = NULL;
  const double f = text && *text ? strtod(text, &ende) : 30.0;
  faktor = (ende && *ende) || !(f >= 1.0) ? 30.0 : f;
  unsetenv("LD_PRELOAD");
}

static double sekunden(const struct timespec* t) { return (double)t->tv_sec + (double)t->tv_nsec / 1e9; }

static struct timespec zeitspanne(double s) {
  struct timespec t;
  if (s > 1e9) s = 1e9;
  t.tv_sec = (time_t)s;
  t.tv_nsec = (long)((s - (double)t.tv_sec) * 1e9);
  if (t.tv_nsec >= 1000000000L) t.tv_nsec = 999999999L;
  if (t.tv_nsec < 0) t.tv_nsec = 0;
  return t;
}

int nanosleep(const struct timespec* dauer, struct timespec* rest) {
  echteFunktionen();
  if (!dauer || dauer->tv_nsec < 0 || dauer->tv_nsec >= 1000000000L) return echtNanosleep(dauer, rest);
  const struct timespec lang = zeitspanne(sekunden(dauer) * faktor);
  struct timespec langRest;
  const int r = echtNanosleep(&lang, rest ? &langRest : NULL);
  if (r != 0 && errno == EINTR && rest) *rest = zeitspanne(sekunden(&langRest) / faktor);
  return r;
}

int clock_nanosleep(clockid_t uhr, int flags, const struct timespec* zeit, struct timespec* rest) {
  echteFunktionen();
  if (!zeit || zeit->tv_nsec < 0 || zeit->tv_nsec >= 1000000000L) return echtClockNanosleep(uhr, flags, zeit, rest);
  double spanne = sekunden(zeit);
  struct timespec jetzt;
  if (flags & TIMER_ABSTIME) {
    /* An end time: the span still to go from now is stretched. */
    if (clock_gettime(uhr, &jetzt) != 0) return echtClockNanosleep(uhr, flags, zeit, rest);
    spanne -= sekunden(&jetzt);
    if (spanne <= 0) return 0;
  }
  const struct timespec lang = zeitspanne(spanne * faktor);
  struct timespec langRest;
  const int r = echtClockNanosleep(uhr, 0, &lang, rest ? &langRest : NULL);
  if (r == EINTR && rest && !(flags & TIMER_ABSTIME)) *rest = zeitspanne(sekunden(&langRest) / faktor);
  return r;
}

int usleep(useconds_t mikro) {
  const struct timespec t = zeitspanne((double)mikro / 1e6);
  return nanosleep(&t, NULL);
}

unsigned int sleep(unsigned int s) {
  struct timespec t = {(time_t)s, 0}, rest = {0, 0};
  if (nanosleep(&t, &rest) == 0) return 0;
  return (unsigned int)rest.tv_sec + (rest.tv_nsec > 0 ? 1u : 0u);
}
