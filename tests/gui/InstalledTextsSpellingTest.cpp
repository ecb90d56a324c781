// The texts the views show: misspellings once seen on the bridge stay out of every view and script.

#include <TestSupport.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// Words as they were misspelt in the views, each as a whole word of a quoted text.
QStringList const kMisspellings{
    "wdth",     "tranducer", "Drought",   "C°",       "KHz",       "Contol",  "calculaton", "responce",
    "occured",  "Pallette",  "Pallete",   "Dispaly",  "witch",     "Posotion", "Hightlight", "velosity",
    "strenght", "reciver",   "adress",    "privilegs", "priveleges", "PARAMETR", "Clearence", "supression"};

struct QuotedText {
    QString path;
    QString text;
};

// Every quoted text of the views and scripts compiled into the resources.
QList<QuotedText> quotedTexts()
{
    static QRegularExpression const quoted(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    QList<QuotedText> texts;
    QDirIterator files(QStringLiteral(":/"), {"*.qml", "*.js"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QString const path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString const content = QString::fromUtf8(file.readAll());
        for (auto match = quoted.globalMatch(content); match.hasNext();)
            texts.append({path, match.next().captured(1)});
    }
    return texts;
}

TEST(InstalledTextsSpelling, ViewsShowNoKnownMisspelling)
{
    QList<QuotedText> const texts = quotedTexts();
    ASSERT_FALSE(texts.isEmpty()) << "the views are not in the resources";
    for (QString const& word : kMisspellings) {
        QRegularExpression const wholeWord(QStringLiteral("(^|[^\\w])") + QRegularExpression::escape(word)
                                           + QStringLiteral("($|[^\\w])"));
        QStringList found;
        for (QuotedText const& quoted : texts)
            if (quoted.text.contains(wholeWord))
                found.append(quoted.path + ": " + quoted.text);
        EXPECT_TRUE(found.isEmpty()) << word.toStdString() << " in " << found.join("\n").toStdString();
    }
}

} // namespace
