/*
 * Turns one RRT sentence into a RouteSentenceRRT and wraps it in a SensorDataEvent. decodeRrt
 * checks the frame and the XOR checksum, splits the body on commas with split, and reads the six
 * fields through unescape and letter, which undo "^hh" escapes. Any failure along the way gives
 * null. rrtEvent then tags the decoded sentence with its sender and, when one is given, a block
 * identifier, and hands it over as the event's data.
 */
#include "SimRouteSensor.h"

#include <vector>

namespace sim {

using namespace velmora::sensors;

namespace {

// Always yields at least one part and keeps empty parts: "" gives {""} and "a,,b" gives {"a", "",
// "b"}. The part count is therefore the number of separators plus one.
std::vector<std::string> split(std::string const& text, char separator)
{
    std::vector<std::string> parts(1);
    for (char const c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// Gives the value 0 to 15 of one hex digit in either case, and -1 for any other character.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The field without its "^hh" escapes; false for a broken escape.
bool unescape(std::string const& field, std::string& text)
{
    text.clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '^') {
            text += field[i];
            continue;
        }
        // An escape needs two more characters after the '^'. For "ab^4" (size 4, '^' at 2), 2 + 2
        // >= 4, so the field is refused.
        if (i + 2 >= field.size())
            return false;
        int const high = hexDigit(field[i + 1]);
        int const low = hexDigit(field[i + 2]);
        if (high < 0 || low < 0)
            return false;
        // "^2C" gives high 2 and low 12, so character 44, a comma. The index then skips both
        // digits.
        text += char(high * 16 + low);
        i += 2;
    }
    return true;
}

// A one-letter field, 0 when empty; false for a longer one.
bool letter(std::string const& field, char& value)
{
    std::string text;
    if (!unescape(field, text) || text.size() > 1)
        return false;
    // 0 stands for an empty field, so callers can tell it apart from any letter.
    value = text.empty() ? 0 : text[0];
    return true;
}

} // namespace

std::shared_ptr<RouteSentenceRRT> decodeRrt(std::string const& sentence)
{
    // The last '*' marks the checksum, and exactly two characters must follow it.
    std::size_t const star = sentence.rfind('*');
    if (sentence.size() < 7 || sentence[0] != '$' || star == std::string::npos || star + 3 != sentence.size())
        return nullptr;
    unsigned char checksum = 0;
    // The checksum is the XOR of every byte strictly between '$' and '*', compared with the two
    // hex digits after '*'.
    for (std::size_t i = 1; i < star; ++i)
        checksum ^= static_cast<unsigned char>(sentence[i]);
    int const high = hexDigit(sentence[star + 1]);
    int const low = hexDigit(sentence[star + 2]);
    if (high < 0 || low < 0 || checksum != high * 16 + low)
        return nullptr;
    // The body has no '$' and no "*hh". It must be an address plus six fields, where the address
    // is two talker characters followed by "RRT"; for example, "IIRRT" gives talker "II".
    std::vector<std::string> const fields = split(sentence.substr(1, star - 1), ',');
    if (fields.size() != 7 || fields[0].size() != 5 || fields[0].compare(2, 3, "RRT") != 0)
        return nullptr;
    auto rrt = std::make_shared<RouteSentenceRRT>();
    rrt->sentence = sentence;
    rrt->hasChecksum = true;
    rrt->checksumValid = true;
    rrt->talker = fields[0].substr(0, 2);
    rrt->formatter = "RRT";
    // A text field with a broken escape, or a status field longer than one character, makes the
    // whole sentence null, even though rrt is already partly filled.
    if (!letter(fields[1], rrt->routeStatus) || !letter(fields[2], rrt->transferStatus) ||
        !letter(fields[3], rrt->intendedAppStatus) || !unescape(fields[4], rrt->routeName) ||
        !unescape(fields[5], rrt->routeVersion) || !unescape(fields[6], rrt->currentWaypoint))
        return nullptr;
    return rrt;
}

SensorDataEvent rrtEvent(std::shared_ptr<RouteSentenceRRT> rrt, std::string const& senderSfi,
                         std::string const& blockId, std::string const& sensorId)
{
    // The sender is always set. The block identifier is set only when non-empty, so an empty one
    // leaves that property untouched.
    rrt->properties[MEIProperty::SenderSfi] = senderSfi;
    if (!blockId.empty())
        rrt->properties[MEIProperty::BlockIdentifier] = blockId;
    SensorDataEvent event;
    event.datatype = RRT;
    event.data = std::move(rrt);
    event.sensorId = sensorId;
    return event;
}

} // namespace sim
