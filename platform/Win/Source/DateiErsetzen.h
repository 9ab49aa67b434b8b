#pragma once
// Replacing a file's whole content safely: the new bytes go into a new
// temporary file beside it (created exclusively, so a link planted under the
// temporary name is never followed), are flushed, and the temporary file is
// then renamed over the file. A reader sees the old or the new content, never
// a part; a symbolic link in the file's place is replaced by the file, not
// written through. An existing file keeps its permission bits; a new one gets
// those of a newly created file.
#include <K47Export.h>

#include <cstdio>
#include <functional>
#include <string>

// Replaces `datei` by `inhalt`; false (with `datei` untouched and no
// temporary file left) when any step fails. A replace that succeeds also
// removes the temporary files of `datei` that a writer killed on the way
// left beside it (regular files of this user that no writer holds; links
// and other kinds of file stay). The folder is flushed after the
// rename; when that fails the file holds the new content, but the answer is
// false, as its survival of a crash is not sure. Without `dauerhaft` nothing
// is flushed: the replace is still whole for every reader and survives the
// writer being killed, but not the machine going down.
K47_EXPORT bool DateiErsetzen(const std::string& datei, const std::string& inhalt, bool dauerhaft = true);

// Removes from `ordner` the temporary files that killed writers left of
// every file whose name `gehoert` accepts, with the same care as a replace
// takes with those of its own file: for a family of files whose names
// change from one write to the next, whose leftovers no later replace of
// the same name would meet.
K47_EXPORT void TemporaereResteEntfernen(const std::string& ordner,
                                         const std::function<bool(const std::string& name)>& gehoert);

// Opens `datei` for appending, created when missing (with `leeren`, emptied),
// without following a link in its place and only when it is a regular file:
// a link planted under a log's name must not carry the log's writes, or the
// emptying of a new log, into another file. Null on failure; `fehler` then
// holds errno (ELOOP: a link stands in its place), or 0 when something other
// than a regular file stands there.
K47_EXPORT std::FILE* DateiOhneLinkOeffnen(const std::string& datei, bool leeren, int& fehler);

// Makes the folder `ordner` (mode 0700, its parents as needed) when it is
// missing and checks that it is a folder of this process's user that no
// other user can write into, so that files written there cannot be planted
// or replaced by someone else: writable by others is refused, and writable
// by its group unless that group is the user's private group (the user's
// primary group, named as the user, with no other member and the primary
// group of no other account; the account list is read, so this runs at a
// program's start, not beside other threads). Empty when it may be used,
// else why not.
K47_EXPORT std::string EigenenOrdnerBereiten(const std::string& ordner);
