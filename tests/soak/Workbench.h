// The soak run: one real main window on the offscreen platform, played by
// seeded chance for many thousands of actions, and after every action the
// rules that must always hold, checked against a model of what the user did:
//
// - the style table only grows; a style changes only by a committed style
//   dialog, which stores what it showed, or by a column boundary dragged
//   in the current style (its TabStop);
// - the rows change only by a row file loaded whole or by a committed edit;
// - a file saved loads back equal, and a failed save or load changes
//   nothing and tells the user;
// - no dialog is left open, and the drop-down and the table agree.
#pragma once

#include "SoakOptions.h"
#include "SoakRandom.h"

#include "app/MainWindow.h"
#include "colorlist/engine/Style.h"
#include "tests/support/FakeSurface.h"

#include <QEvent>
#include <QPoint>
#include <QString>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace colorlist;

class Form2;
class RowEdit;
class QColorDialog;
class QInputDialog;

namespace soak {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Workbench {
public:
    Workbench(const Options& options, const QString& folder);
    ~Workbench();

    // Runs until the options say stop; throws Failure at the first broken rule.
    void Run();

    uint64_t ActionsDone() const { return done_; }
    double Seconds() const;
    const std::map<std::string, uint64_t>& Counts() const { return counts_; }
    // The last actions before the current one, oldest first.
    std::string RecentActions() const;

private:
    // What the current action is allowed to change, filled in as it runs.
    struct Expect {
        bool boundaryDrag = false;                   // one TabStop of the current style
        std::vector<KXGRID::ListStyle> appended;     // in order
        std::vector<QString> appendedEntries;        // drop-down texts of those
        std::optional<std::pair<int32_t, KXGRID::ListStyle>> replaced;
        std::optional<std::vector<std::string>> rows; // a row file loaded whole
        std::optional<std::pair<int32_t, std::string>> editedRow;
        bool messageRequired = false;
        QString messageNames; // a failure message must name this file
    };

    // ---- actions -------------------------------------------------------
    void OneAction();
    void Note(const std::string& what);
    void PointerMove();
    void Click();
    void Drag(bool quick);
    void StrayRelease();
    void ScrollBarMouse();
    void Wheel(QWidget* target);
    void Key();
    void ComboKey();
    void StyleSwitch();
    void Resize();
    void NewStyle();
    void ChangeStyle();
    void Print();
    void Help();
    void Load();
    void Save();
    void CancelledPicker();

    // ---- loads and saves -----------------------------------------------
    void LoadCorpusFile();
    void LoadGeneratedStyle(bool cut);
    void LoadGeneratedRows();
    void LoadSpecial();
    void ExpectStyleLoad(const QString& name, const QByteArray& bytes);
    void ExpectRowLoad(const QByteArray& bytes);
    void ExpectFailure(const QString& name);
    void RunLoad(const QString& name);
    void RunSave(const QString& name);
    void LoadBackSaved(const QString& name, const KXGRID::ListStyle& style, bool styleFile, size_t replaced);
    QString FreshName(const QString& stem, const QString& extension);
    QString PrepareSavePlace(const std::string& kind, QByteArray& old);
    void CheckSavePlace(const std::string& kind, const QString& name, const QByteArray& bytes, const QByteArray& old);
    void CheckNothingLeftBeside(const QString& name);
    QString Extension();

    // ---- dialogs -------------------------------------------------------
    void Answer(QWidget* modal);
    void AnswerStyleDialog(Form2* d);
    void EditStyleDialog(Form2* d, bool (&samplesShown)[5]);
    void CheckStyleDialogShows(Form2* d, const bool (&samplesShown)[5]);
    void AnswerRowEdit(RowEdit* d);
    void AnswerColour(QColorDialog* d);
    void AnswerPrint(QInputDialog* d);
    // Closes a dialog the way chance picks: its commit or cancel button, Enter,
    // Esc or the close box. Gives the dialog's result.
    int CloseDialog(QDialog* d, QWidget* commit, QWidget* cancel);

    // ---- rules ---------------------------------------------------------
    void CheckAfterAction();
    void CheckNoDialogOpen();
    void CheckStyles();
    void CheckRows();
    void CheckMessages();
    [[noreturn]] void Fail(const std::string& what);
    void RethrowPending();

    // ---- pointer helpers -----------------------------------------------
    QPoint ListPoint(bool mayLeave);
    QPoint BoundaryPoint();
    void SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons);

    const Options& options_;
    const QString folder_;
    Dice dice_;
    std::unique_ptr<Form1> form_;
    fakes::FakePrinter printer_;

    std::vector<KXGRID::ListStyle> styles_; // the model of the table
    std::vector<std::string> rows_;         // the model of the rows
    Expect expect_;
    size_t messagesBefore_ = 0;
    std::vector<QString> messages_;
    QString pickedName_; // what the next file picker answers; empty cancels
    int32_t clickedRow_ = -1;
    bool colourAccepted_ = false;

    std::vector<std::string> corpus_;
    std::vector<QString> saved_; // files saved so far, for saving over them
    uint64_t names_ = 0;
    uint64_t done_ = 0;
    std::string action_;
    std::deque<std::string> recent_;
    std::map<std::string, uint64_t> counts_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace soak
