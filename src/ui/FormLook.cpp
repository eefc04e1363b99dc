/*
 * Gives the forms their shared look: one design font, text colours set through the palette, and
 * pictures loaded by the name each picture control carries in its "artwork" property.
 * AssignArtwork finds the controls with findChildren, so it only reaches children that already
 * exist when it is called.
 */
#include "FormLook.h"

#include "Artwork.h"
#include "MouseEffectImage.h"
#include "TwoStatesPicButton.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

QFont DesignFont()
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    // The layouts were placed for a narrow face; the semi-condensed width of
    // the desktop's sans-serif keeps every caption inside its place.
    font.setStretch(QFont::SemiCondensed);
    return font;
}

void SetTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

void AssignArtwork(QWidget* form)
{
    const auto pictures = form->findChildren<TImage*>();
    for (TImage* picture : pictures) {
        const QString name = picture->property("artwork").toString();
        if (name.isEmpty())
            continue;
        // Checked before the plain TImage case, since command and tab controls are found as TImage
        // too.
        if (auto* command = qobject_cast<TMouseEffectImage*>(picture)) {
            const QPixmap hover = ArtworkPicture(name + QLatin1String("_hover"));
            command->setOverPicture(hover);
            command->setDownPicture(hover);
            command->setOriginPicture(ArtworkPicture(name + QLatin1String("_normal")));
        } else if (auto* tab = qobject_cast<TTwoStatesPicButton*>(picture)) {
            tab->setUpPicture(ArtworkPicture(name + QLatin1String("_up")));
            tab->setDownPicture(ArtworkPicture(name + QLatin1String("_down")));
            // Setting the state it already has is what shows the picture of that state among the
            // two just given.
            tab->setDownState(tab->DownState());
        } else {
            picture->setPicture(ArtworkPicture(name));
        }
    }
}
