// Unit1: the division command. TForm1 asks for the division distance, builds
// the endpoint table of the picked lines and arcs, finds indicated point 1
// among its ends, walks the chain and writes a point every d millimetres of
// path back to the host.
//
// TForm1 holds the dialog's logic only; the window it talks to (the Win32
// dialog, the terminal dialog, a test) implements TForm1Window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/window/WindowEdges.h"
#include "chain/DivisionWalk.h"
#include "chain/EndpointTable.h"
#include "jwwgaibu/JwwGaibu.h"

/// The controls of the division dialog that TForm1 reads and sets.
class TForm1Window : public DialogWindow {
 public:
  /// Text of the edit box Edit1 (the distance as typed).
  virtual std::u16string Edit1Text() const = 0;
  virtual void SetEdit1Text(const std::u16string& text) = 0;
  /// Sets the status line Label3 and repaints it at once: the long steps
  /// that follow process no window messages.
  virtual void SetLabel3Caption(const std::u16string& text) = 0;
};

class TForm1 {
  friend struct TForm1TestAccess;

 public:
  /// exeFullName: the executable's full name, from which AppPath and DatFile
  /// are taken.
  TForm1(TForm1Window& window, std::u16string exeFullName);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Fields of the dialog, in the host tool's order.
  std::u16string AppPath;       ///< folder of the executable, with delimiter
  std::u16string DatFile;       ///< the settings file: executable name + ".dat"
  bool OKflag = false;          ///< a successful OK; FormClose writes output
  std::int32_t pn = 0;          ///< entries in pnt
  std::int32_t ip = -1;         ///< index of the start entry, -1 when none
  std::vector<TPntField> pnt;   ///< the endpoint table
  std::unique_ptr<TJGdata> JG;  ///< from FormShow to FormClose

  // Event handlers.
  void FormShow();
  void Button1Click();  ///< OK, also Enter
  void Button2Click();  ///< Cancel, also Escape
  /// Runs when the dialog closes in any way: the output after a successful
  /// OK, then JG freed and the settings file written.
  void FormClose();

  /// Closes the dialog (OK, Cancel, Escape, the close box): FormClose once,
  /// then the window is told.
  void Close();

 private:
  void OpenDatFile();
  void SaveDatFile();
  void MakePntTable();
  std::int32_t FindStartPnt();
  /// The output sequence of a successful close: attributes, the walk, the
  /// total-length comment and the rewrite of JWC_TEMP.TXT.
  void WriteDivision();

  TForm1Window& window_;
  std::u16string exeFullName_;
  /// The chain's arcs, measured at OK by the point limit's check and kept
  /// for the walk.
  chain::ArcLengths arcLengths_;
  bool closed_ = false;
  /// Arcs the host sent. Each OK cuts every circle and closed arc into halves
  /// appended to the arc table; a later OK first drops those of an earlier,
  /// refused one, or the chain would hold every circle twice.
  std::int32_t arcsRead_ = 0;
};
