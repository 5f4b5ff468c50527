#pragma once
// The program's message boxes, except once it has been told to end: then a
// box asked for is not opened and gets the answer Escape would give, so an
// ending signal that closed one box of the start is not met by the next.
#include "Dialogs.h"

#include <functional>

namespace radio {

class EndingDialogs : public zent::QtDialogs {
public:
    explicit EndingDialogs(std::function<bool()> ending) : ending_(std::move(ending)) {}

    zent::DialogButton ask(zent::DialogKind kind, const QString& title, const QString& text,
                           const std::vector<zent::DialogButton>& buttons,
                           zent::DialogButton def = zent::DialogButton::None) override {
        if (!ending_()) return QtDialogs::ask(kind, title, text, buttons, def);
        for (zent::DialogButton b : {zent::DialogButton::Cancel, zent::DialogButton::No})
            for (zent::DialogButton has : buttons)
                if (has == b) return b;
        return buttons.empty() ? zent::DialogButton::Cancel : buttons.back();
    }
    std::optional<QString> inputQuery(const QString& title, const QString& prompt, const QString& initial = {}) override {
        if (ending_()) return std::nullopt;
        return QtDialogs::inputQuery(title, prompt, initial);
    }

private:
    std::function<bool()> ending_;
};

} // namespace radio
