#include "tests/engine/core/CoreFixture.h"

#include "engine/core/View.h"
#include "engine/scene/ColumnGroup.h"

#include <algorithm>
#include <random>

using coretest::CoreTest;
using coretest::NullRenderer;
using coretest::Probe;
using engine::ColumnGroup;
using engine::Node;
using engine::Rect;
using engine::RefPtr;
using engine::Size;
using engine::Transform;
using engine::Vec2;

namespace {

// A probe that also notes each visit, to show which children the walk enters.
class Watched : public Probe {
public:
    static Watched* create(std::vector<std::string>* journal, const std::string& name) {
        Watched* node = engine::create<Watched>(journal);
        node->setName(name);
        return node;
    }
    void visit(engine::Renderer& renderer, const Transform& parentTransform) override {
        journal_->push_back("visit " + name());
        Probe::visit(renderer, parentTransform);
    }

protected:
    explicit Watched(std::vector<std::string>* journal) : Probe(journal), journal_(journal) {}
    template <typename T, typename... Args> friend T* engine::create(Args&&...);

private:
    std::vector<std::string>* journal_;
};

std::vector<std::string> entries(const std::vector<std::string>& journal, const std::string& kind) {
    std::vector<std::string> out;
    for (const std::string& line : journal) {
        if (line.rfind(kind + " ", 0) == 0) {
            out.push_back(line.substr(kind.size() + 1));
        }
    }
    return out;
}

class ColumnGroupTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::View* view = engine::View::create("test", Size(1024, 768)); // shows x 120..840
        view->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::NoBorder);
        director().setView(view);
    }

    // A row of 2,000 pieces 40 apart, each up to 60 wide and centred on its x, in a group
    // that knows they draw within 64 of it.
    ColumnGroup* row(Node* parent) {
        ColumnGroup* group = ColumnGroup::create(64);
        std::mt19937 random(11);
        for (int i = 0; i < 2000; ++i) {
            Watched* piece = Watched::create(&journal, "p" + std::to_string(i));
            piece->setContentSize(Size(std::uniform_int_distribution<int>(1, 60)(random), 30));
            piece->setAnchorPoint(Vec2(0.5f, 0.5f));
            piece->setPosition(40.0f * i, 200);
            group->addChild(piece);
        }
        parent->addChild(group);
        return group;
    }

    // One frame's drawing; the journal holds only what it did.
    void drawFrame(Node* root) {
        journal.clear();
        root->visit(renderer, Transform{});
    }

    // The pieces whose boxes meet the visible area, in the group's order.
    std::vector<std::string> shown(const ColumnGroup& group) {
        const Rect visible = director().view()->visibleRect();
        std::vector<std::string> out;
        for (const Node* piece : group.children()) {
            if (piece->isVisible() && boxInWorld(*piece).intersects(visible)) {
                out.push_back(piece->name());
            }
        }
        return out;
    }

    static Rect boxInWorld(const Node& node) {
        const Transform t = node.nodeToWorldTransform();
        const Vec2 a = t.apply(Vec2());
        const Vec2 b = t.apply(Vec2(node.contentSize().width, node.contentSize().height));
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                    std::abs(b.y - a.y));
    }

    NullRenderer renderer;
};

TEST_F(ColumnGroupTest, DrawsWhatAPlainWalkDrawsAndVisitsOnlyWhatIsNearTheView) {
    // Scrolled along the row (far along too, where float rounding is coarse), scaled,
    // and mirrored.
    struct Case {
        float scroll;
        float scale;
    };
    for (const Case c : {Case{0, 1}, Case{-3000.5f, 1}, Case{-79000, 1}, Case{-20000, 0.5f},
                         Case{-1000, 2}, Case{60000, -1}, Case{5000, 1}}) {
        RefPtr<Node> root(Node::create());
        Node* map = Node::create();
        map->setPosition(c.scroll, 0);
        map->setScale(c.scale);
        root->addChild(map);
        ColumnGroup* group = row(map);
        drawFrame(root.get());
        EXPECT_EQ(entries(journal, "draw"), shown(*group)) << c.scroll;
        // The view is 720 wide: at scale 1/2, 1,440 of the row, 36 pieces, and the reach.
        EXPECT_LE(entries(journal, "visit").size(), 50u) << c.scroll;
    }
}

TEST_F(ColumnGroupTest, PiecesTakenAwayOrMovedWithinTheReachStillShowRightly) {
    RefPtr<Node> root(Node::create());
    ColumnGroup* group = row(root.get());
    group->children()[5]->removeFromParent();
    group->children()[10]->setPosition(group->children()[10]->position() + Vec2(20, 300));
    group->children()[12]->setVisible(false);
    drawFrame(root.get());
    EXPECT_EQ(entries(journal, "draw"), shown(*group));
    EXPECT_LE(entries(journal, "visit").size(), 30u);
}

TEST_F(ColumnGroupTest, APieceAddedOutOfOrderMakesItVisitEveryPiece) {
    RefPtr<Node> root(Node::create());
    ColumnGroup* group = row(root.get());
    Watched* early = Watched::create(&journal, "early");
    early->setContentSize(Size(10, 10));
    early->setPosition(500, 100); // in view, but after pieces far to its right
    group->addChild(early);
    drawFrame(root.get());
    EXPECT_EQ(entries(journal, "draw"), shown(*group));
    EXPECT_EQ(entries(journal, "visit").size(), group->children().size());

    early->removeFromParent(); // in order again
    drawFrame(root.get());
    EXPECT_EQ(entries(journal, "draw"), shown(*group));
    EXPECT_LE(entries(journal, "visit").size(), 30u);
}

} // namespace
