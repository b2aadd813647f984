#include "storage/qz_xml_helper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/temp_folder_test_support.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

struct Item {
  std::string Id;
  int Count = 0;
  static void DescribeXml(Tools::XmlMap<Item>& m) { m.Type("Item").Field("Id", &Item::Id).Field("Count", &Item::Count); }
};

struct Player {
  std::string Name;
  int Level = 0;
  int64_t Coins = 0;
  float Rate = 0;
  double Score = 0;
  bool Vip = false;
  std::optional<std::string> Nick;
  std::vector<std::string> Tags;
  std::vector<Item> Bag;
  Item Hand;
  static void DescribeXml(Tools::XmlMap<Player>& m) {
    m.Type("Player")
        .Field("Name", &Player::Name)
        .Field("Level", &Player::Level)
        .Field("Coins", &Player::Coins)
        .Field("Rate", &Player::Rate)
        .Field("Score", &Player::Score)
        .Field("Vip", &Player::Vip)
        .Field("Nick", &Player::Nick)
        .Field("Tags", &Player::Tags)
        .Field("Bag", &Player::Bag)
        .Field("Hand", &Player::Hand);
  }
};

Player Sample() {
  Player p;
  p.Name = "A&B <王>";
  p.Level = 7;
  p.Coins = 9000000000LL;
  p.Rate = 0.1f;
  p.Score = -2.5;
  p.Vip = true;
  p.Tags = {"x", "y"};
  p.Bag = {{"sword", 1}, {"coin", 20}};
  p.Hand = {"cup", 3};
  return p;
}

class QZXmlHelperTest : public ::testing::Test {
 protected:
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  qz::engine::TestFolder folder_{"qzxml-"};
  const fs::path dir_ = folder_.path();
};

const char* kDecl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
const char* kBom = "\xEF\xBB\xBF";

TEST_F(QZXmlHelperTest, TextFormHasNoNamespacesAndOptionalDeclaration) {
  const std::string bare = Tools::QZXmlHelper::XmlSerialize(Sample(), true);
  EXPECT_EQ(bare,
            "<Player><Name>A&amp;B &lt;王&gt;</Name><Level>7</Level><Coins>9000000000</Coins><Rate>0.1</Rate>"
            "<Score>-2.5</Score><Vip>true</Vip><Tags><string>x</string><string>y</string></Tags>"
            "<Bag><Item><Id>sword</Id><Count>1</Count></Item><Item><Id>coin</Id><Count>20</Count></Item></Bag>"
            "<Hand><Id>cup</Id><Count>3</Count></Hand></Player>");
  EXPECT_EQ(Tools::QZXmlHelper::SerializeToXmlStr(Sample(), false), kDecl + bare);
}

TEST_F(QZXmlHelperTest, RoundTripKeepsEveryField) {
  for (bool omit : {true, false}) {
    const Player back = Tools::QZXmlHelper::XmlDeserialize<Player>(Tools::QZXmlHelper::XmlSerialize(Sample(), omit));
    EXPECT_EQ(back.Name, "A&B <王>");
    EXPECT_EQ(back.Coins, 9000000000LL);
    EXPECT_FLOAT_EQ(back.Rate, 0.1f);
    EXPECT_TRUE(back.Vip);
    EXPECT_FALSE(back.Nick.has_value());
    EXPECT_THAT(back.Tags, ::testing::ElementsAre("x", "y"));
    ASSERT_EQ(back.Bag.size(), 2u);
    EXPECT_EQ(back.Bag[1].Count, 20);
    EXPECT_EQ(back.Hand.Id, "cup");
  }
}

TEST_F(QZXmlHelperTest, FileFormHasBomAndNamespacesUnlessRemoved) {
  struct Case {
    bool omitDecl, removeNs;
  };
  for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    const fs::path file = dir_ / "p.xml";
    Tools::QZXmlHelper::XmlSerialize(file.string(), Sample(), c.omitDecl, c.removeNs);
    const std::string text = Read(file);
    EXPECT_THAT(text, StartsWith(std::string(kBom) + (c.omitDecl ? "<Player" : kDecl)));
    const auto ns = HasSubstr("<Player xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">");
    if (c.removeNs) {
      EXPECT_THAT(text, Not(HasSubstr("xmlns")));
    } else {
      EXPECT_THAT(text, ns);
    }
    EXPECT_EQ(Tools::QZXmlHelper::ReadXML<Player>(file.string()).Level, 7);
  }
}

TEST_F(QZXmlHelperTest, WriteXmlIndentsAndReturnsBareText) {
  Item it{"gem", 2};
  const fs::path file = dir_ / "w.xml";
  std::ofstream(file) << std::string(500, 'z');  // emptied first
  const std::string returned = Tools::QZXmlHelper::WriteXML(it, file.string());
  EXPECT_EQ(returned, "<Item><Id>gem</Id><Count>2</Count></Item>");
  EXPECT_EQ(Read(file), std::string(kBom) + kDecl + "\n<Item>\n  <Id>gem</Id>\n  <Count>2</Count>\n</Item>");

  // The indented form reads back whole: the line breaks between elements are no items or text.
  Tools::QZXmlHelper::WriteXML(Sample(), file.string());
  const Player back = Tools::QZXmlHelper::ReadXML<Player>(file.string());
  EXPECT_EQ(back.Name, "A&B <王>");
  EXPECT_THAT(back.Tags, ::testing::ElementsAre("x", "y"));
  ASSERT_EQ(back.Bag.size(), 2u);
  EXPECT_EQ(back.Bag[0].Id, "sword");
  EXPECT_EQ(back.Hand.Count, 3);
}

TEST_F(QZXmlHelperTest, WriteXmlFailureIsLoggedAndTextStillReturned) {
  qz::engine::LogCapture capture;
  const std::string returned = Tools::QZXmlHelper::WriteXML(Item{"a", 1}, (dir_ / "no/such/dir/x.xml").string());
  EXPECT_EQ(returned, "<Item><Id>a</Id><Count>1</Count></Item>");
  EXPECT_TRUE(capture.Contains(qz::engine::LogType::Error, "WriteXML"));
}

TEST_F(QZXmlHelperTest, ReadingAcceptsBomNamespacesAndUnknownElements) {
  const std::string text = std::string(kBom) + kDecl +
                           "<Item xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                           "  <Extra>ignored</Extra><Count> 5 </Count></Item>";
  const Item it = Tools::QZXmlHelper::XmlDeserialize<Item>(text);
  EXPECT_EQ(it.Count, 5);
  EXPECT_EQ(it.Id, "");
}

TEST_F(QZXmlHelperTest, TextIsKeptAsWrittenAndReadAsUtf8) {
  // Text of blanks only, and blanks around text, come back unchanged.
  for (const std::string id : {" ", "  \t ", " a b ", "\n"}) {
    const Item back = Tools::QZXmlHelper::XmlDeserialize<Item>(Tools::QZXmlHelper::XmlSerialize(Item{id, 1}, false));
    EXPECT_EQ(back.Id, id) << "[" << id << "]";
  }
  // Text and files are UTF-8 whatever their declaration names; a byte-order mark still decides.
  const std::string declared = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Item><Id>王é</Id></Item>";
  EXPECT_EQ(Tools::QZXmlHelper::XmlDeserialize<Item>(declared).Id, "王é");
  std::ofstream(dir_ / "latin.xml", std::ios::binary) << declared;
  EXPECT_EQ(Tools::QZXmlHelper::ReadXML<Item>((dir_ / "latin.xml").string()).Id, "王é");
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("<Item><Id>z</Id></Item>")) utf16 += {c, '\0'};
  EXPECT_EQ(Tools::QZXmlHelper::XmlDeserialize<Item>(utf16).Id, "z");
}

TEST_F(QZXmlHelperTest, TextThatIsNotXmlOfTheTypeRaises) {
  for (const std::string bad : {"", "not xml", "<Other><Count>1</Count></Other>", "<Item><Count>x1</Count></Item>",
                                "<Item><Count>99999999999</Count></Item>", "<Item><Count>1</Count>"}) {
    EXPECT_THROW(Tools::QZXmlHelper::XmlDeserialize<Item>(bad), std::runtime_error) << bad;
  }
  EXPECT_THROW(Tools::QZXmlHelper::ReadXML<Item>((dir_ / "missing.xml").string()), std::runtime_error);
}

}  // namespace
