#include "tools/gallery/ControlsGallery.h"
#include "tools/gallery/HelpersGallery.h"
#include "tools/gallery/PickersGallery.h"
#include "tools/gallery/PopupGallery.h"
#include "tools/gallery/StyleGallery.h"

#include "MoreUI/Painting/AnimationSwitch.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <memory>

// Shows the style gallery, or with --controls the controls gallery, or with
// --helpers the helpers gallery, and the popup gallery beside it; with
// --pickers the pickers gallery with its colour popovers open instead. With
// --shot FILE, saves a picture of the first with every animation at its end
// and quits.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption shot(
        QStringLiteral("shot"), QStringLiteral("Save a picture to FILE and quit."), QStringLiteral("FILE"));
    const QCommandLineOption controls(QStringLiteral("controls"), QStringLiteral("Show the controls."));
    const QCommandLineOption helpers(QStringLiteral("helpers"), QStringLiteral("Show the helpers."));
    parser.addOption(shot);
    parser.addOption(controls);
    parser.addOption(helpers);
    const QCommandLineOption pickers(QStringLiteral("pickers"), QStringLiteral("Show the pickers."));
    parser.addOption(pickers);
    parser.addHelpOption();
    parser.process(app);

    std::unique_ptr<QWidget> page;
    if (parser.isSet(pickers)) {
        MoreUI::PickersGallery gallery;
        gallery.show();
        // Once the window manager has placed the window, so the popovers open at their buttons.
        QTimer::singleShot(500, &gallery, &MoreUI::PickersGallery::openDemonstrations);
        return app.exec();
    }
    if (parser.isSet(controls))
        page = std::make_unique<MoreUI::ControlsGallery>();
    else if (parser.isSet(helpers))
        page = std::make_unique<MoreUI::HelpersGallery>();
    else
        page = std::make_unique<MoreUI::StyleGallery>();
    if (parser.isSet(shot))
        MoreUI::setAnimationsDisabled(page.get());
    page->show();
    if (auto *styles = qobject_cast<MoreUI::StyleGallery *>(page.get()))
        styles->showStates();
    if (auto *helperPage = qobject_cast<MoreUI::HelpersGallery *>(page.get()))
        helperPage->showStates();
    if (parser.isSet(shot))
        return page->grab().save(parser.value(shot)) ? 0 : 1;
    MoreUI::PopupGallery popups;
    popups.show();
    return app.exec();
}
