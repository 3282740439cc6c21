/*
 * Checks an XML reader that selects elements by path and hands them out as values. A document is
 * loaded from a string or a file, then queried from the document with Select or from an element
 * through Root and Children. Loading again replaces the content, and a failed load leaves the
 * document empty with a text saying why. Elements taken earlier must keep working through all of
 * this.
 */
#include "engine/data/Xml.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using engine::XmlDocument;
using engine::XmlElement;

namespace {

// Two Icon parents show whether a path gathers matches across them. Other carries the same
// attribute as its neighbours, so matching by attribute instead of by element name would show up.
const char* kMoreApps = R"(<?xml version="1.0" encoding="utf-8"?>
<LOAD>
  <Icon>
    <Bottom Imagelink="http://h/a.png" ImageClicklink="http://store/a?id=1"/>
    <Other Imagelink="ignored"/>
    <Bottom Imagelink="http://h/b.png" ImageClicklink="http://store/b?id=2"/>
  </Icon>
  <Icon>
    <Bottom Imagelink="c.png" ImageClicklink="x&amp;y"/>
  </Icon>
  <Note>hello <![CDATA[<world>]]></Note>
</LOAD>)";

} // namespace

TEST(Xml, SelectsByPathInDocumentOrderAcrossParents) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadString(kMoreApps));
    auto entries = doc.Select("LOAD/Icon/Bottom");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Attribute("Imagelink"), "http://h/a.png");
    EXPECT_EQ(entries[1].Attribute("ImageClicklink"), "http://store/b?id=2");
    EXPECT_EQ(entries[2].Attribute("ImageClicklink"), "x&y"); // entities decoded
    EXPECT_EQ(entries[2].Attribute("Missing", "def"), "def");
    EXPECT_EQ(entries[2].Name(), "Bottom");
    EXPECT_TRUE(doc.Select("LOAD/Nothing").empty());
    EXPECT_TRUE(doc.Select("Icon/Bottom").empty()); // relative to the document, not its element
}

TEST(Xml, ChildrenAndTextOfAnElement) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadString(kMoreApps));
    XmlElement root = doc.Root();
    EXPECT_EQ(root.Name(), "LOAD");
    EXPECT_EQ(root.Children("Icon").size(), 2u);
    EXPECT_EQ(root.Children().size(), 3u);
    // Without a name, children of every name count: two Bottom and one Other.
    EXPECT_EQ(root.Children("Icon")[0].Children().size(), 3u);
    // Text stops at the CDATA section, so "<world>" is not part of it.
    EXPECT_EQ(doc.Select("LOAD/Note")[0].Text(), "hello ");
}

TEST(Xml, ElementsOutliveTheirDocumentAndAReload) {
    std::vector<XmlElement> kept;
    {
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadString(kMoreApps));
        kept = doc.Select("LOAD/Icon/Bottom");
        // The reload replaces the tree and the end of the block destroys the document, so the kept
        // elements have to survive both.
        ASSERT_TRUE(doc.LoadString("<other/>"));
    }
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].Attribute("Imagelink"), "http://h/a.png");
}

TEST(Xml, MalformedInputIsReportedNotTrusted) {
    XmlDocument doc;
    std::string err;
    // LOAD is closed while Icon is still open; the message has to give the offset of the fault.
    EXPECT_FALSE(doc.LoadString("<LOAD><Icon></LOAD>", &err));
    EXPECT_NE(err.find("offset"), std::string::npos) << err;
    EXPECT_TRUE(doc.Select("LOAD/Icon").empty());
    EXPECT_FALSE(doc.Root());

    EXPECT_FALSE(doc.LoadFile("/nonexistent/dir/moreApps.xml", &err));
    EXPECT_NE(err.find("moreApps.xml"), std::string::npos) << err;

    ASSERT_TRUE(doc.LoadString(kMoreApps));
    EXPECT_TRUE(doc.Select("LOAD/[[").empty()); // bad path: logged, nothing selected
}

// Deep nesting is read without recursion; a document far larger than any list of apps is refused
// unread, so fifty megabytes of open tags cost no memory beyond their text.
TEST(Xml, DeepNestingAndHugeDocumentsAreBounded) {
    XmlDocument doc;
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<Icon>";
    // Fails because the tags are never closed and not because of depth: the closed text below
    // nests just as deep and loads.
    ASSERT_FALSE(doc.LoadString("<LOAD>" + deep));
    std::string closed = "<LOAD>" + deep + "<Bottom Imagelink=\"x\"/>";
    for (int i = 0; i < 100000; ++i) closed += "</Icon>";
    ASSERT_TRUE(doc.LoadString(closed + "</LOAD>"));
    // Bottom sits under 100000 nested Icons, and a path step goes down exactly one level, so three
    // steps do not reach it.
    EXPECT_TRUE(doc.Select("LOAD/Icon/Bottom").empty());

    std::string err;
    const std::string huge(50u << 20, '<');
    EXPECT_FALSE(doc.LoadString(huge, &err));
    EXPECT_NE(err.find("larger than"), std::string::npos) << err;
    EXPECT_FALSE(doc.Root());
}

TEST(Xml, LoadsAFile) {
    auto path = std::filesystem::temp_directory_path() / ("xmltest_" + std::to_string(::getpid()) + ".xml");
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before it is loaded.
    std::ofstream(path) << kMoreApps;
    XmlDocument doc;
    EXPECT_TRUE(doc.LoadFile(path));
    EXPECT_EQ(doc.Select("LOAD/Icon/Bottom").size(), 3u);
    std::filesystem::remove(path);
}
