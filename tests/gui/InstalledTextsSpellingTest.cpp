// The texts the views show: misspellings once seen on the bridge stay out of every view and script,
// every shown text is English, and a sentence shown is translatable.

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

struct InstalledLine {
    QString path;
    int number;
    QString text;
};

// Every line of the views and scripts compiled into the resources.
QList<InstalledLine> installedLines()
{
    QList<InstalledLine> lines;
    QDirIterator files(QStringLiteral(":/"), {"*.qml", "*.js"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QString const path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QStringList const content = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < content.size(); ++i)
            lines.append({path, i + 1, content[i]});
    }
    return lines;
}

// The bridge speaks English: Cyrillic letters stand only on the Russian keyboard, in the input
// validators that let an officer type Russian names, and where a view compares the chart
// engine's own name of a target source (never shown).
TEST(InstalledTextsSpelling, NoCyrillicOutsideTheRussianKeyboardAndTheValidators)
{
    static QRegularExpression const cyrillic(QStringLiteral("[\u0400-\u04FF]"));
    QList<InstalledLine> const lines = installedLines();
    ASSERT_FALSE(lines.isEmpty()) << "the views are not in the resources";
    QStringList found;
    for (InstalledLine const& line : lines) {
        if (!line.text.contains(cyrillic) || line.path.endsWith(QLatin1String("/VirtKeyboard/KbdRus.qml"))
            || line.text.contains(QLatin1String("RegularExpressionValidator"))
            || (line.path.endsWith(QLatin1String("/TargetsTableWidget.qml")) && line.text.contains("SourceRole ===")))
            continue;
        found.append(QStringLiteral("%1:%2: %3").arg(line.path).arg(line.number).arg(line.text.trimmed()));
    }
    EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
}

// A sentence or word a view shows goes through qsTr(); bare texts are codes and abbreviations
// ("LAT", "SOS", "IP:") or the keyboard's own key labels.
TEST(InstalledTextsSpelling, ShownWordsAreTranslatable)
{
    static QRegularExpression const bareText(
        QStringLiteral(R"re(\b(text|title|placeholderText|applyText|cancelText)\s*:\s*"([^"]*)")re"));
    static QRegularExpression const word(QStringLiteral("(^|[^<a-z])[a-z]{3,}"));
    QStringList found;
    for (InstalledLine const& line : installedLines()) {
        if (line.path.contains(QLatin1String("/VirtKeyboard/")))
            continue;
        for (auto match = bareText.globalMatch(line.text); match.hasNext();) {
            QString const text = match.next().captured(2);
            if (text.contains(word))
                found.append(QStringLiteral("%1:%2: %3").arg(line.path).arg(line.number).arg(line.text.trimmed()));
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
}

} // namespace
