// Laying out digit pictures.
#include "ui/NumNode.h"

#include <stdexcept>
#include <vector>

#include "engine/scene/Sprite.h"

// Shows a number as a row of digit sprites, rebuilt from scratch at each update. init stores the
// prefix and spacing before it calls updateNum, which reads both.
NumNode* NumNode::create(const std::string& prefix, int number, int spacing) {
    return eng::createAutoreleased<NumNode>(prefix, number, spacing);
}

bool NumNode::init(const std::string& prefix, int number, int spacing) {
    if (!eng::Node::init()) return false;
    mFormat = prefix + "%d.png";
    mSpacing = spacing;
    updateNum(number);
    return true;
}

void NumNode::updateNum(int number) {
    // Checked before the old digits are removed, so a rejected number leaves the picture as it
    // was.
    if (number < 0)
        throw std::invalid_argument("NumNode: cannot show the negative number " + std::to_string(number));
    removeAllChildren();

    // Least significant digit first; 0 is one digit.
    std::vector<int> digits;
    do {
        digits.push_back(number % 10);
        number /= 10;
    } while (number > 0);

    std::vector<eng::Sprite*> sprites;
    const std::string prefix = mFormat.substr(0, mFormat.size() - std::string("%d.png").size());
    for (int d : digits) sprites.push_back(eng::Sprite::create(prefix + std::to_string(d) + ".png"));

    const int w = static_cast<int>(sprites.front()->getContentSize().width);
    const int k = static_cast<int>(sprites.size());
    // The lowest digit goes here, at the right; the loop then steps left. Three digits 20 wide
    // with spacing 2 land at 24, 2 and -20.
    int x = (w / 2 + mSpacing) * (k - 1);
    for (eng::Sprite* sprite : sprites) {
        sprite->setPosition(float(x), 0);
        addChild(sprite);
        x -= w + mSpacing;
    }
}
