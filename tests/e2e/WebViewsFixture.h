#pragma once
// The web views on the simulated bridge, opened as the officer opens them: the chart data report
// (Charts panel, report icon) and the print preview of the route list (Routes panel, print button).

#include "BridgeFixture.h"

#include <QuickItems.h>
#include <TextLayout.h>

#include <QQuickItem>
#include <QStringList>

class WebViewsTest : public BridgeTest {
protected:
    QQuickItem* root() { return session().mainWindow()->contentItem(); }
    QQuickItem* item(char const* name)
    {
        QQuickItem* found = nullptr;
        EXPECT_TRUE(testsupport::waitFor([&] { return (found = testsupport::findItem(root(), name)) != nullptr; }, name));
        return found;
    }
    void clicked(char const* name)
    {
        QQuickItem* button = item(name);
        ASSERT_NE(button, nullptr) << name;
        QMetaObject::invokeMethod(button, "clicked");
    }
    void openWidget(char const* name)
    {
        QObject* gui = contextObject("Gui");
        ASSERT_NE(gui, nullptr);
        QMetaObject::invokeMethod(gui, "openWidget", Q_ARG(QString, QString::fromLatin1(name)));
    }
    void openReport()
    {
        openWidget("SencWidget");
        clicked("sencReportButton");
    }
    void openPrintPreview()
    {
        openWidget("Routes");
        clicked("routesPrintButton");
    }
    // Where the web engine did not start: the report and the preview, each opened, say in words that
    // their document cannot be shown and why, and make no web view.
    void expectEachSaysWhy(QString const& why)
    {
        openReport();
        QStringList const report = notShownWords("reportPage");
        EXPECT_TRUE(report.contains("The document cannot be shown.")) << report.join('|').toStdString();
        EXPECT_TRUE(report.contains(why)) << report.join('|').toStdString();

        openPrintPreview();
        QStringList const preview = notShownWords("routePrintPage");
        EXPECT_TRUE(preview.contains("The document cannot be shown.")) << preview.join('|').toStdString();
        EXPECT_TRUE(preview.contains(why)) << preview.join('|').toStdString();
        EXPECT_EQ(testsupport::findItem(root(), "printPreview"), nullptr);
    }

private:
    // The words the page shows once it says that its document cannot be shown.
    QStringList notShownWords(char const* page)
    {
        QQuickItem* shown = item(page);
        if (!shown)
            return {};
        EXPECT_TRUE(testsupport::waitFor([&] { return testsupport::findItem(shown, "documentNotShown") != nullptr; },
                                         "the words in place of the document"));
        return testsupport::shownWords(shown);
    }
};
