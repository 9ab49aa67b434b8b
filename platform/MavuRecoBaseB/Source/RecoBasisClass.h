#pragma once
// Base of every rebuilder: the image's user area, the rebuilder's own part of
// it, the database, the rebuilder's name and the error list; none owned.
#include <K47Export.h>

#include <string>

class TRecoDataManagament;
class TIxarDatenbank;
class TRecoErrors;

class K47_EXPORT TRecoBasisClass {
 public:
  TRecoBasisClass(TRecoDataManagament* userSoftware, TRecoDataManagament* teil, TIxarDatenbank* datenbank,
                  const std::string& name, TRecoErrors* fehler);
  virtual ~TRecoBasisClass();
  virtual bool RecoParameter() = 0;

 protected:
  TRecoDataManagament* FUserSoftware;
  TRecoDataManagament* FTeil;
  TIxarDatenbank* FDatenbank;
  std::string FName;
  TRecoErrors* FFehler;
};
