#pragma once
// Whether a change of a device is open, for the whole program: the one
// place that knows it. A device instance holds it from the start of its
// first change scope to the end of its last, also when a reload dropped the
// change meanwhile. What must wait for a change (the timers, the main
// form's pump of posted messages and its ETS notifier) asks here.

namespace K47 {

class TAenderungsHalt {
 public:
  // One more scope of the holder; true when no change was open before.
  static bool Nehmen(const void* halter);
  // One scope of the holder ended; true when no change is open after it.
  static bool Geben(const void* halter);
  // Every scope of the holder ended at once (the holder goes); true when
  // it held and no change is open after it.
  static bool AllesGeben(const void* halter);
  static bool Offen();
  // Forgets every hold: the check after a test that left one.
  static void Vergessen();
};

}  // namespace K47
