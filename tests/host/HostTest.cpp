/*
 * Checks the two places where a host program can put its own handler, message boxes and the
 * opening of documents, and the wording of an import error. SetHandler returns the handler it
 * replaces, and each test puts that one back.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/host/DocumentOpener.hpp"
#include "korvane/host/MessageBox.hpp"

using namespace korvane;

TEST(MessageBoxTest, HandlerReceivesTextsAndCaptionsInOrder) {
    std::vector<std::pair<std::string, std::string>> seen;
    auto previous = MessageBox::SetHandler([&](const std::string& text, const std::optional<std::string>& caption) {
        seen.emplace_back(text, caption.value_or("<none>"));
    });
    MessageBox::Show("first");
    MessageBox::Show("second", "Caption");
    // The handler refers to a local list, so it is removed before the list goes out of scope.
    MessageBox::SetHandler(previous);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<std::string, std::string>{"first", "<none>"}));
    EXPECT_EQ(seen[1], (std::pair<std::string, std::string>{"second", "Caption"}));
}

// Blanks and the semicolon have to arrive as parts of one path, neither split nor quoted.
TEST(DocumentOpenerTest, ReplacedOpenerGetsThePathVerbatim) {
    std::vector<std::string> opened;
    auto previous = DocumentOpener::SetHandler([&](const std::string& p) { opened.push_back(p); });
    DocumentOpener::Open("JPEG Catalogues/a b; rm -rf x.jpg");
    DocumentOpener::SetHandler(previous);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "JPEG Catalogues/a b; rm -rf x.jpg");
}

// The message keeps only the file name and drops its directory.
TEST(ErrorTest, ImportErrorNamesFileLineFieldColumnTextAndKind) {
    ImportError e("/tmp/x/motors.txt", 12, 4, "Speed", "14x0", "an integer");
    EXPECT_STREQ(e.what(), "motors.txt line 12 field 4 (Speed): '14x0' is not an integer");
    EXPECT_EQ(e.Line(), 12);
    EXPECT_EQ(e.Field(), 4);
}
