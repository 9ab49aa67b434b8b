#pragma once
// The association table of the application EEPROM: the count, then one
// 16-bit entry per link of a communication object to a group address.
class TAsmBlock;

namespace K472Compiler {

class TCompiler;
class TGrpAddrTabelle;

class TVerbindungsTabelle {
 public:
  TVerbindungsTabelle(TCompiler* compiler, TAsmBlock* block);
  // Nothing to read: the entries come with the group address table.
  void Einlesen();
  // Emits the entries of `grpAddrTabelle`, on which Einlesen succeeded. More
  // entries than the block holds (200) are a failed check, before anything
  // is written.
  void Erstellen(TGrpAddrTabelle* grpAddrTabelle);

  TCompiler* Compiler;
  TAsmBlock* UserVerbindungsTabelle;
};

}  // namespace K472Compiler
