// ondrel.rc and ondrel.ico, which the Windows build compiles, hold the same
// menu and icon as the tables that our window layer reads.
#include <windows.h>
#include <winlayer_resources.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kResourcesDir = ONDREL_RESOURCES_DIR;

// Binary mode keeps the icon's bytes unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "#define NAME VALUE" lines of resource_ids.h.
std::map<std::string, unsigned> ReadIds() {
    std::map<std::string, unsigned> ids;
    std::istringstream lines(ReadFile(kResourcesDir + "/resource_ids.h"));
    std::string directive, name;
    unsigned value = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        // A define without a number, such as an include guard, fails the extraction and is
        // skipped, as are other directives.
        if (words >> directive >> name >> value && directive == "#define") {
            ids[name] = value;
        }
    }
    return ids;
}

// The .rc's words: quoted strings (with their quotes), names and numbers;
// commas, comments and preprocessor lines are dropped.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '#' || text.compare(i, 2, "//") == 0) {
            // Without a final newline, find returns npos, which is past the size and so ends the
            // loop.
            i = text.find('\n', i);
        } else if (c == '"') {
            const std::size_t end = text.find('"', i + 1);
            // The quotes stay on so that a menu text "END" cannot be taken for the keyword END.
            // Taking the string whole also keeps a // inside it from starting a comment.
            tokens.push_back(text.substr(i, end - i + 1));
            i = end + 1;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-') {
            std::size_t end = i;
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_' ||
                                         text[end] == '.' || text[end] == '-')) {
                ++end;
            }
            tokens.push_back(text.substr(i, end - i));
            i = end;
        } else {
            // Blanks and punctuation only separate words: MENUITEM "Exit", 40001 becomes three
            // tokens.
            ++i;
        }
    }
    return tokens;
}

// A popup title fills text and popup and leaves id and flags at 0; a command fills text, id and
// flags and leaves popup empty.
struct RcItem {
    std::string text;
    unsigned id = 0;
    unsigned flags = 0;
    std::vector<RcItem> popup;
};

// Both maps are keyed by the numeric resource id, so a later resource of the same kind and id
// replaces the earlier one.
struct RcFile {
    std::map<unsigned, std::vector<RcItem>> menus;
    std::map<unsigned, std::string> icons;
};

// A recursive descent parser with one token of lookahead, whose methods share the position pos_.
// Next consumes a token and Peek only looks at it. Both give an empty string past the end, which
// no real token is, so Block can tell that the input ran out.
class RcParser {
public:
    RcParser(std::vector<std::string> tokens, std::map<std::string, unsigned> ids)
        : tokens_(std::move(tokens)), ids_(std::move(ids)) {}

    RcFile Parse() {
        RcFile file;
        while (pos_ < tokens_.size()) {
            const unsigned id = Id(Next());
            const std::string kind = Next();
            if (kind == "MENU") {
                file.menus[id] = Block();
            } else if (kind == "ICON") {
                file.icons[id] = Unquote(Next());
            } else {
                // The length of an unknown resource is not known either, so there is no place to
                // resume and parsing stops.
                ADD_FAILURE() << "unexpected resource kind " << kind;
                break;
            }
        }
        return file;
    }

private:
    std::string Next() { return pos_ < tokens_.size() ? tokens_[pos_++] : std::string(); }
    const std::string& Peek() const {
        static const std::string end;
        return pos_ < tokens_.size() ? tokens_[pos_] : end;
    }

    // Names from the header win over numbers. A token that is neither makes std::stoul throw.
    unsigned Id(const std::string& token) {
        const auto named = ids_.find(token);
        return named != ids_.end() ? named->second : static_cast<unsigned>(std::stoul(token));
    }

    static std::string Unquote(const std::string& token) { return token.substr(1, token.size() - 2); }

    // Consumes everything from BEGIN to its matching END. A POPUP calls Block again, and that
    // inner call takes its own END, so the END seen by this loop is the one that closes this
    // level.
    std::vector<RcItem> Block() {
        std::vector<RcItem> items;
        EXPECT_EQ(Next(), "BEGIN");
        while (!Peek().empty() && Peek() != "END") {
            const std::string kind = Next();
            RcItem item;
            item.text = Unquote(Next());
            if (kind == "POPUP") {
                item.popup = Block();
            } else {
                EXPECT_EQ(kind, "MENUITEM");
                item.id = Id(Next());
                // Flags may come in any number and order, since Tokens has dropped the commas
                // between them. The first other word, the next item or END, is left for the outer
                // loop.
                for (;;) {
                    if (Peek() == "CHECKED") item.flags |= MF_CHECKED;
                    else if (Peek() == "GRAYED") item.flags |= MF_GRAYED;
                    else if (Peek() == "INACTIVE") item.flags |= MF_DISABLED;
                    else break;
                    ++pos_;
                }
            }
            items.push_back(item);
        }
        EXPECT_EQ(Next(), "END");
        return items;
    }

    std::vector<std::string> tokens_;
    std::map<std::string, unsigned> ids_;
    std::size_t pos_ = 0;
};

RcFile ReadRc() { return RcParser(Tokens(ReadFile(kResourcesDir + "/ondrel.rc")), ReadIds()).Parse(); }

void ExpectSameItems(const std::vector<RcItem>& rc, const winlayer::MenuResourceItem* items, int count,
                     const std::string& where) {
    // This assertion keeps the indexing below in range. It leaves only the current call, so a
    // mismatch in one popup does not stop the comparison of its siblings.
    ASSERT_EQ(rc.size(), static_cast<std::size_t>(count)) << where;
    for (int i = 0; i < count; ++i) {
        const std::string here = where + " / " + rc[i].text;
        EXPECT_EQ(rc[i].text, items[i].text) << here;
        EXPECT_EQ(rc[i].id, items[i].commandId) << here;
        EXPECT_EQ(rc[i].flags, items[i].flags) << here;
        // Descending when either side has a popup lets one that exists on a single side reach the
        // count comparison.
        if (!rc[i].popup.empty() || items[i].popup != nullptr) {
            ExpectSameItems(rc[i].popup, items[i].popup, items[i].popupCount, here);
        }
    }
}

TEST(Resources, MenuOfTheRcFileIsTheMenuOfTheTable) {
    const RcFile rc = ReadRc();
    const winlayer::ResourceTable& table = winlayer::ProgramResources();
    ASSERT_EQ(rc.menus.size(), static_cast<std::size_t>(table.menuCount));
    for (int m = 0; m < table.menuCount; ++m) {
        const auto found = rc.menus.find(static_cast<unsigned>(table.menus[m].id));
        ASSERT_NE(found, rc.menus.end()) << "menu " << table.menus[m].id;
        ExpectSameItems(found->second, table.menus[m].items, table.menus[m].count,
                        "menu " + std::to_string(table.menus[m].id));
    }
}

// The test above compares the two sources with each other; the literal here also catches a change
// made to both alike. An asterisk marks a checked item.
TEST(Resources, MenuIsTheCurveWindowsMenu) {
    const std::vector<RcItem> menu = ReadRc().menus.at(101);
    std::ostringstream shown;
    for (const RcItem& title : menu) {
        shown << title.text << ":";
        for (const RcItem& item : title.popup) {
            shown << " " << item.text << "=" << item.id << (item.flags & MF_CHECKED ? "*" : "");
        }
        shown << "\n";
    }
    EXPECT_EQ(shown.str(),
              "File: Clear Control Points=40005 Exit=40001\n"
              "Algorithm: NLI=40002* BB-Form=40003 Midpoint Subdivision=40004\n"
              "Shells Toggle: Display Shells=40009\n");
}

// Joins four bytes, lowest first: 0x80 0x01 0x00 0x00 gives 0x180 = 384. The casts through
// unsigned char stop bytes of 0x80 and above from being sign-extended over the others. The caller
// must make sure that at + 3 lies inside the data.
std::uint32_t Le32(const std::string& data, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 3])) << 24;
}

std::uint16_t Le16(const std::string& data, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1])
                                                                                 << 8);
}

// Walks the icon format: a 6-byte header, one 16-byte directory entry per image, and for each
// image a 40-byte bitmap header, its 32-bit colours and a mask of one bit per pixel.
TEST(Resources, IconFileHoldsThePixelsOfTheTable) {
    const RcFile rc = ReadRc();
    const winlayer::ResourceTable& table = winlayer::ProgramResources();
    ASSERT_EQ(table.iconGroupCount, 1);
    const winlayer::IconGroupResource& group = table.iconGroups[0];
    EXPECT_EQ(group.id, 103);
    ASSERT_EQ(rc.icons.count(103u), 1u);

    const std::string ico = ReadFile(kResourcesDir + "/" + rc.icons.at(103));
    // The header must be complete before its type and count fields are read.
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(Le16(ico, 2), 1) << "an icon file";
    ASSERT_EQ(Le16(ico, 4), group.count);

    const int sizes[] = {48, 32, 16};
    ASSERT_EQ(group.count, 3);
    for (int i = 0; i < group.count; ++i) {
        const winlayer::IconResourceImage& image = group.images[i];
        // The entries follow the header without gaps, so the second image's entry starts at byte 6
        // + 16 = 22. Its last four bytes hold the offset of the image data.
        const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
        const int width = static_cast<unsigned char>(ico[entry]);
        const int height = static_cast<unsigned char>(ico[entry + 1]);
        const std::size_t offset = Le32(ico, entry + 12);
        SCOPED_TRACE("image " + std::to_string(width) + "x" + std::to_string(height));
        EXPECT_EQ(image.width, sizes[i]);
        ASSERT_EQ(width, image.width);
        ASSERT_EQ(height, image.height);
        ASSERT_EQ(Le16(ico, offset + 14), 32) << "32 bits per pixel";
        // The bitmap header counts the colour rows and the mask rows together, so a 48-pixel image
        // states 96.
        ASSERT_EQ(static_cast<int>(Le32(ico, offset + 8)), 2 * height) << "colour and mask";

        const std::size_t colours = offset + 40;
        const std::size_t mask = colours + static_cast<std::size_t>(width) * height * 4;
        // Mask rows are padded to whole 32-bit words: a width of 48 takes (48 + 31) / 32 = 2 words
        // or 8 bytes, a width of 16 takes 4 bytes.
        const std::size_t maskStride = static_cast<std::size_t>((width + 31) / 32) * 4;
        // The mask comes last, so this one check covers the pixel reads of both parts.
        ASSERT_LE(mask + maskStride * height, ico.size());
        int differing = 0;
        for (int y = 0; y < height; ++y) {
            const int row = height - 1 - y;  // the file's rows go bottom to top
            for (int x = 0; x < width; ++x) {
                // The file stores blue, green, red, alpha; read lowest byte first, that gives the
                // same 0xAARRGGBB value as the table.
                const std::uint32_t filed = Le32(ico, colours + (static_cast<std::size_t>(row) * width + x) * 4);
                const std::uint32_t tabled = image.argb[y * width + x];
                // The leftmost pixel is the highest bit of its byte: x = 10 is bit 7 - 2 = 5 of
                // byte 1.
                const bool transparent =
                    (static_cast<unsigned char>(ico[mask + row * maskStride + x / 8]) >> (7 - x % 8)) & 1;
                // A set mask bit means transparent and must agree with an alpha of 0. Counting the
                // differences gives one failure per image, not one per pixel.
                differing += filed != tabled || transparent != (tabled >> 24 == 0) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
