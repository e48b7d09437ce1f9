/*
 * Checks that drawing skips subtrees lying outside the view yet still draws each node that should
 * show. Watched nodes write a "visit" line when the walk enters them, beside the "draw" lines, so
 * a test can tell skipped subtrees from entered ones. The trees change between frames, because
 * extents worked out in one frame have to follow moves, scaling, resizing and reparenting by the
 * next. The last two tests compare the engine's drawing with boxes computed from the top of the
 * tree, one over random changes and one where float rounding decides.
 */
#include "tests/engine/core/CoreFixture.h"

#include "engine/core/View.h"

#include <algorithm>
#include <functional>
#include <random>
#include <unordered_map>

using coretest::CoreTest;
using coretest::NullRenderer;
using coretest::Probe;
using engine::Node;
using engine::Rect;
using engine::RefPtr;
using engine::Size;
using engine::Transform;
using engine::Vec2;

namespace {

// A probe that also notes each visit, to show which subtrees the walk enters.
class Watched : public Probe {
public:
    static Watched* create(std::vector<std::string>* journal, const std::string& name) {
        Watched* node = engine::create<Watched>(journal);
        node->setName(name);
        return node;
    }
    void visit(engine::Renderer& renderer, const Transform& parentTransform) override {
        // Logged before the base call, so a node's visit line comes ahead of what its own drawing
        // and its children write.
        journal_->push_back("visit " + name());
        Probe::visit(renderer, parentTransform);
    }

protected:
    explicit Watched(std::vector<std::string>* journal) : Probe(journal), journal_(journal) {}
    // The constructor is protected, so engine::create needs friendship to build the node.
    template <typename T, typename... Args> friend T* engine::create(Args&&...);

private:
    // Not owned: the journal is also handed to Probe and must outlive the node.
    std::vector<std::string>* journal_;
};

// Picks the names logged under one kind, in order: "draw" turns "draw leaf" into "leaf" and passes
// over "visit leaf".
std::vector<std::string> entries(const std::vector<std::string>& journal, const std::string& kind) {
    std::vector<std::string> out;
    for (const std::string& line : journal) {
        // rfind with position 0 tests for a prefix only, and the added space keeps a longer word
        // that starts with kind from matching.
        if (line.rfind(kind + " ", 0) == 0) {
            out.push_back(line.substr(kind.size() + 1));
        }
    }
    return out;
}

class SubtreeCulling : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::View* view = engine::View::create("test", Size(1024, 768)); // shows x 120..840
        // NoBorder takes the larger scale, max(1024 / 960, 768 / 540) = 1.422, so 1024 / 1.422 =
        // 720 of the 960 design units show, with 120 cut off on each side.
        view->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::NoBorder);
        director().setView(view);
    }

    // The box is in the parent's coordinates. The returned pointer is borrowed, as the parent
    // keeps the node alive.
    Watched* place(const std::string& name, Rect box, Node* parent) {
        Watched* node = Watched::create(&journal, name);
        node->setPosition(box.origin);
        node->setContentSize(box.size);
        parent->addChild(node);
        return node;
    }

    // One frame's drawing; the journal holds only what it did.
    void drawFrame(Node* root) {
        journal.clear();
        root->visit(renderer, Transform{});
    }

    NullRenderer renderer;
};

TEST_F(SubtreeCulling, ASubtreeOutOfViewIsSkippedUntilAChangeBringsPartOfItIn) {
    // Worked positions: moved by the first change, leaf lands at 1500 - 1000 = 500. A mirrored
    // holder puts inner at 1000 - 500 = 500 and leaf at 1000 - 200 = 800. With inner scaled by 4,
    // leaf lands at 1500 - 4 * 300 = 300 while inner stays at 1500, out of view.
    struct Case {
        const char* change;
        std::function<void(Node* holder, Node* inner, Node* leaf)> apply;
        std::vector<std::string> drawn;
    };
    // The view shows x 120..840; holder, inner and leaf lie at world x 1000, 1500 and 1200.
    const std::vector<Case> cases = {
        {"nothing", [](Node*, Node*, Node*) {}, {}},
        {"a grandchild moves in",
         [](Node*, Node*, Node* leaf) { leaf->setPosition(-1000, 0); },
         {"leaf"}},
        {"the holder mirrors its child in",
         [](Node* holder, Node*, Node*) { holder->setScaleX(-1); },
         {"inner", "leaf"}},
        {"a child grows its own child in",
         [](Node*, Node* inner, Node*) { inner->setScale(4); },
         {"leaf"}},
        {"a child grows in",
         [](Node*, Node* inner, Node*) {
             // With its right end at x 1500 and a width of 4096, inner spans -2596..1500 and
             // covers the view. leaf, placed from inner's new left corner, stays outside.
             inner->setAnchorPoint(Vec2(1, 0));
             inner->setContentSize(Size(4096, 10));
         },
         {"inner"}},
        {"a child loses its size and may draw anywhere",
         [](Node*, Node* inner, Node*) { inner->setContentSize(Size()); },
         {"inner"}},
        {"a child arrives in view",
         [this](Node* holder, Node*, Node*) { place("new", Rect(-500, 0, 10, 10), holder); },
         {"new"}},
        {"a child leaves for an ancestor in view",
         [](Node* holder, Node* inner, Node*) {
             // Holds inner while it has no parent, since the removal ends the old parent's hold on
             // it.
             RefPtr<Node> kept(inner);
             inner->removeFromParent(false);
             holder->parent()->addChild(inner);
         },
         {"inner", "leaf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        RefPtr<Node> root(Node::create());
        Watched* holder = place("holder", Rect(1000, 100, 10, 10), root.get());
        Watched* inner = place("inner", Rect(500, 0, 10, 10), holder);
        Watched* leaf = place("leaf", Rect(-300, 0, 10, 10), inner);
        drawFrame(root.get()); // the extents are known before the change
        // root is a plain Node and logs nothing, so an empty list means that holder was not
        // entered either.
        EXPECT_TRUE(entries(journal, "visit").empty());
        c.apply(holder, inner, leaf);
        drawFrame(root.get());
        EXPECT_EQ(entries(journal, "draw"), c.drawn);
    }
}

TEST_F(SubtreeCulling, ContainersWithoutASizeAreSkippedWholeWhenTheirChildrenAreSized) {
    RefPtr<Node> root(Node::create());
    Node* row = Node::create(); // a plain container: draws nothing itself
    row->setPosition(5000, 0);
    root->addChild(row);
    std::vector<Watched*> cells;
    for (int i = 0; i < 200; ++i) {
        // World positions run from 5000 to 5000 + 199 * 20 = 8980, far to the right of the view.
        cells.push_back(place("cell" + std::to_string(i), Rect(i * 20.0f, 0, 10, 10), row));
    }
    drawFrame(root.get());
    EXPECT_TRUE(journal.empty());

    // One cell in view: it alone is visited; its neighbours in the same block are not.
    cells[130]->setPosition(-4500, 0);
    // The cell now lies at 5000 - 4500 = 500.
    drawFrame(root.get());
    EXPECT_EQ(entries(journal, "visit"), std::vector<std::string>{"cell130"});
    EXPECT_EQ(entries(journal, "draw"), std::vector<std::string>{"cell130"});

    // Cells removed before it shift it into the previous block: still found.
    for (int i = 0; i < 10; ++i) {
        // Taking out ten earlier siblings moves cell130 from child index 130 to 120, so extents
        // kept for a block of children must not go by the old index.
        row->removeChild(cells[static_cast<std::size_t>(i)]);
    }
    drawFrame(root.get());
    EXPECT_EQ(entries(journal, "draw"), std::vector<std::string>{"cell130"});
}

// Whatever the tree goes through, the skipping walk draws exactly what a walk that enters
// every visible node draws: each node whose own box (or lack of a size) lets it show.
TEST_F(SubtreeCulling, DrawsWhatAWalkIntoEveryNodeDrawsAsTheTreeChanges) {
    // The fixed seed repeats the same changes on each run, so the step number in a failure leads
    // back to the same tree.
    std::mt19937 random(20261225);
    // Returns a reference into the list, which must not be empty.
    const auto pick = [&random](auto& list) -> auto& {
        return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
    };
    const auto coordinate = [&random](int low, int high) {
        return static_cast<float>(std::uniform_int_distribution<int>(low, high)(random));
    };
    // Listing 1 twice makes it twice as likely; -1 mirrors a subtree and 0 collapses it along an
    // axis.
    const std::vector<float> scales = {1, 1, 2, 0.5f, -1, 0, 0.3f};
    const std::vector<Size> sizes = {Size(10, 10), Size(100, 40), Size(600, 20), Size()};
    const std::vector<Vec2> anchors = {Vec2(0, 0), Vec2(0.5f, 0.5f), Vec2(1, 1)};

    RefPtr<Node> root(Node::create());
    std::vector<Node*> nodes;
    int made = 0;
    // root stays out of nodes, so no later step can move, hide or remove it. The place called here
    // is the fixture's method; the loop below declares a local function of the same name.
    const auto add = [&](Node* parent) {
        Watched* node =
            place("n" + std::to_string(made++),
                  Rect(coordinate(-3000, 3000), coordinate(-800, 1200), 10, 10), parent);
        nodes.push_back(node);
    };
    for (int i = 0; i < 150; ++i) {
        add(root.get()); // more than a block of children
    }
    for (int i = 0; i < 80; ++i) {
        add(pick(nodes));
    }
    // Counts a node as part of its own subtree. The move below relies on this: hanging a node
    // under itself or a descendant would close a loop, and walks up the parents would not end.
    const auto inSubtree = [](const Node* node, const Node* top) {
        for (; node; node = node->parent()) {
            if (node == top) {
                return true;
            }
        }
        return false;
    };

    const Rect visible = director().view()->visibleRect();
    std::size_t everyVisit = 0;
    std::size_t visits = 0;
    for (int step = 0; step < 3000; ++step) {
        Node* node = pick(nodes);
        switch (std::uniform_int_distribution<int>(0, 8)(random)) {
        case 0:
        case 1:
            node->setPosition(coordinate(-3000, 3000), coordinate(-800, 1200));
            break;
        case 2:
            node->setScaleX(pick(scales));
            node->setScaleY(pick(scales));
            break;
        case 3:
            node->setContentSize(pick(sizes));
            break;
        case 4:
            node->setAnchorPoint(pick(anchors));
            break;
        case 5:
            node->setVisible(!node->isVisible());
            break;
        case 6:
            node->setLocalZOrder(std::uniform_int_distribution<int>(-1, 1)(random));
            break;
        case 7: { // moves with its subtree under another node
            Node* to = pick(nodes);
            if (!inSubtree(to, node)) {
                RefPtr<Node> kept(node);
                node->removeFromParent(false);
                to->addChild(node);
            }
            break;
        }
        // Only childless nodes leave, because nodes holds bare pointers and would keep those of
        // removed descendants. One node arrives in the same step, so the list does not shrink.
        default: { // a leaf leaves, a new node arrives
            if (node->children().empty()) {
                node->removeFromParent();
                nodes.erase(std::find(nodes.begin(), nodes.end(), node));
            }
            // Comes after the erase, so that the new node cannot pick the removed one as its
            // parent.
            add(std::uniform_int_distribution<int>(0, 3)(random) == 0 ? root.get() : pick(nodes));
            break;
        }
        }

        drawFrame(root.get());
        // Worked out from the top, as drawing does.
        std::unordered_map<const Node*, Transform> world;
        const std::function<void(const Node*, const Transform&)> place = [&](const Node* n,
                                                                             const Transform& up) {
            world[n] = up.combine(n->nodeToParentTransform());
            for (const Node* child : n->children()) {
                place(child, world[n]);
            }
        };
        place(root.get(), Transform{});
        std::vector<std::string> expected;
        root->forEachInDrawOrder([&](Node* n) {
            if (n == root.get()) {
                return;
            }
            ++everyVisit;
            // One hidden ancestor hides the node, so the check climbs all the way to root.
            for (const Node* up = n; up; up = up->parent()) {
                if (!up->isVisible()) {
                    return;
                }
            }
            const Size size = n->contentSize();
            const Transform& t = world[n];
            // This test only scales and shifts, so two opposite corners settle the box. A mirrored
            // axis swaps them, as 500 and 490 for a width of 10 at scale -1, hence min and abs.
            const Vec2 a = t.apply(Vec2());
            const Vec2 b = t.apply(Vec2(size.width, size.height));
            const Rect box(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                           std::abs(b.y - a.y));
            if (size.width <= 0 || size.height <= 0 || box.intersects(visible)) {
                expected.push_back(n->name());
            }
        });
        visits += entries(journal, "visit").size();
        // The lists are compared in order, so a wrong drawing order fails just as a missing or
        // extra node does.
        ASSERT_EQ(entries(journal, "draw"), expected) << "step " << step;
    }
    // Without this bound a walk that skips nothing would pass as well.
    EXPECT_LT(visits, everyVisit / 2); // and most of the tree was skipped
}

// A long level scrolled far along: the map lies at a large negative x, its pieces at large
// positive ones, and the view's edge falls where float rounding decides. The skipping walk
// must draw every piece the plain walk draws there.
TEST_F(SubtreeCulling, PiecesOnTheViewsEdgeOfAFarScrolledMapAreDrawn) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-0.05f, 0.05f);
    const Rect visible = director().view()->visibleRect();
    int drawnByBoth = 0;
    for (int round = 0; round < 200; ++round) {
        RefPtr<Node> root(Node::create());
        Node* map = Node::create();
        // Floats near 150000 lie 1/64 apart, coarse enough for rounding to tip a box over the
        // view's edge.
        const float scroll = -150000.37f + 1000 * jitter(random);
        map->setPosition(scroll, 0);
        map->setScale(1.7f);
        root->addChild(map);
        // Solves scroll + 1.7 * x = maxX for x: with maxX 840 and scroll -150000.37 it is about
        // 88729.6.
        const float edge = (visible.maxX() - scroll) / 1.7f; // the right edge, in the map
        for (int i = 0; i < 100; ++i) {
            // The holder just off the edge, its piece back across it.
            Watched* holder = place("h", Rect(edge + 5 + jitter(random), 100, 0.3f, 0.3f), map);
            // The 5 and -5 cancel, which puts the piece's left side within about 0.2 map units of
            // the edge, on one side or the other.
            Watched* piece =
                place("p" + std::to_string(i),
                      Rect(-5 + 3 * jitter(random), jitter(random), 0.7f, 0.7f), holder);
            piece->setScale(1.3f);
        }
        drawFrame(root.get());
        for (Node* holder : map->children()) {
            Node* piece = holder->children()[0];
            // Combined step by step from the top, since another grouping could round differently.
            // root has no position or scale set and is left out.
            const Transform t = Transform{}
                                    .combine(map->nodeToParentTransform())
                                    .combine(holder->nodeToParentTransform())
                                    .combine(piece->nodeToParentTransform());
            const Vec2 a = t.apply(Vec2());
            const Vec2 b = t.apply(Vec2(piece->contentSize().width, piece->contentSize().height));
            const Rect box(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                           std::abs(b.y - a.y));
            const std::vector<std::string> drawn = entries(journal, "draw");
            // Holders share the name "h", but piece names are unique within a round, so a name
            // finds the right piece.
            const bool was = std::find(drawn.begin(), drawn.end(), piece->name()) != drawn.end();
            EXPECT_EQ(was, box.intersects(visible)) << piece->name();
            drawnByBoth += was ? 1 : 0;
        }
    }
    // If no piece were ever drawn, the checks above could agree without testing the edge.
    EXPECT_GT(drawnByBoth, 0);
}

} // namespace
