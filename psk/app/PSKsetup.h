#pragma once
// The terminal's preferences window: own call, macros, PTT port and the
// waterfall colours, kept in qorpsk.ini. Created hidden once, after the main
// window, and shown or hidden by its "General" and "Macros" menu items.
//
// The palette choice and the PTT settings act on the modem at once; "Save"
// writes the file and applies the call and the macro captions; "Ignore"
// writes nothing and puts the fields (and the palette and PTT) back to the
// values in use. Leaving the window shows the call and the macro names on
// the main window, as the operator typed them.
#include <QWidget>
#include <array>
#include <vector>

#include "Controls.h"
#include "PskIni.h"

namespace zent {

class TP31Fm;

class TPSKpref : public QWidget {
public:
    explicit TPSKpref(TP31Fm& main);

    Edit* YourCall1 = nullptr;
    Edit* YourName = nullptr;
    Edit* Edit5 = nullptr;  // QTH
    std::array<Edit*, 4> Mname{};  // M1name..M4name
    std::array<Edit*, 4> Mtext{};  // M1text..M4text
    Edit* Edit1 = nullptr;          // offset hertz
    ComboBox* ComboBox1 = nullptr;  // COM for PTT
    CheckBox* CheckBox1 = nullptr;  // Use PTT
    SpinEdit* TxLimitEdit = nullptr;  // longest over, minutes
    RadioGroup* RadioGroup1 = nullptr;  // waterfall colours
    // The sound devices the system lists, "System default" first; a chosen
    // device that is not there now stays in the list, marked so, until
    // another is chosen.
    ComboBox* SoundInBox = nullptr;
    ComboBox* SoundOutBox = nullptr;
    Button* SaveButton = nullptr;
    Button* IgnoreButton = nullptr;

    // Fills the fields from the settings the main window read and gives the
    // modem its PTT port.
    void FormCreate();
    void SaveClick();
    void IgnoreClick();
    void RadioGroup1Click();
    void pttChanged();
    void FormDeactivate();
    // The settings as the fields hold them.
    PskIni values() const;

protected:
    bool event(QEvent* e) override;

private:
    void buildWindow();
    void fill(const PskIni& s);
    // Lists the devices again, keeping the selection (or selecting the
    // stored device of `s` when `s` is given).
    void listSoundDevices(const PskIni* s = nullptr);
    struct Choice {
        QString id, name;
    };
    std::vector<Choice> inChoices_, outChoices_;  // per list entry

    TP31Fm& main_;
};

}  // namespace zent
