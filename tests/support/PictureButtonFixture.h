#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <QString>
#include <QWidget>

#include <memory>
#include <utility>

#include "PointerActions.h"
#include "ScreenContents.h"

// One picture button in a small window of its own, shown and exposed, with a pointer that
// drives it as a user's mouse does, and the name of the picture it shows. Each picture is a
// solid colour, so the colour at the button's corner tells which one is on the screen.
template <class Button> class PictureButtonFixture
{
public:
    // A fresh window (filled with `windowColour` when one is given) with the button at (10, 10).
    Button* Make(const QColor& windowColour = QColor())
    {
        Clear();
        FWindow = new QWidget;
        FWindow->resize(100, 40);
        if (windowColour.isValid()) {
            QPalette palette = FWindow->palette();
            palette.setColor(QPalette::Window, windowColour);
            FWindow->setPalette(palette);
            FWindow->setAutoFillBackground(true);
        }
        FButton = new Button(FWindow);
        FButton->move(10, 10);
        return FButton;
    }

    // Shows the window and puts the pointer beside the button; call after setting pictures.
    void Show()
    {
        ScreenContents::ShowAndExpose(FWindow);
        FPointer = std::make_unique<PointerActions::Pointer>(FButton);
    }

    void Clear()
    {
        FPointer.reset();
        delete FWindow;
        FWindow = nullptr;
        FButton = nullptr;
    }

    QWidget* Window() const { return FWindow; }
    PointerActions::Pointer& Pointer() const { return *FPointer; }
    void Perform(const QString& action) { FPointer->Perform(action); }

    // The name of the colour the button shows, or `otherwise` for a colour not named.
    QString Shown(const QList<std::pair<QColor, QString>>& names, const QString& otherwise) const
    {
        const QColor shown = ScreenContents::Shown(FButton).pixelColor(1, 1);
        for (const auto& [colour, name] : names)
            if (shown == colour)
                return name;
        return otherwise;
    }

private:
    QWidget* FWindow = nullptr;
    Button* FButton = nullptr;
    std::unique_ptr<PointerActions::Pointer> FPointer;
};
