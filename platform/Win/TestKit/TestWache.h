#pragma once
// The check after every test of a test program: a test leaves nothing behind
// in the process that the next test would find (posted messages, an installed
// clock or handler, and whatever the program's parts register). Whatever is
// found fails the test that left it and is cleared, so the next test starts
// clean; a test program therefore passes run whole as it does test by test.
#include <functional>
#include <string>

// A further check: answers what was left (empty: nothing) and clears it.
void TestWacheErgaenzen(std::string name, std::function<std::string()> pruefenUndRaeumen);
