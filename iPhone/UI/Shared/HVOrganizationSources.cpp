#include "iPhone/UI/Shared/HVOrganizationSources.h"

#include <cstdio>
#include <string>

#include "Platform/UIKit/UIView.h"

namespace quenta {

namespace {

// An empty place where an organisation view would be, untitled.
class AbsentOrganizationView final : public UIView, public ContacterView {
public:
    using UIView::UIView;
    std::string nameOfContacterView() const override { return ""; }
    void onViewWillAppear() override {}
    void onControllerShow(bool) override {}
};

// Makes no organisation view (an empty place where its owner needs one), and says which source was
// asked: what a program or test without the frame's sources gets.
class AbsentOrganizationSources final : public HVOrganizationSources {
public:
    HostedView makeBrowser(Rect frame, const Number&, const std::shared_ptr<UIViewController>&) override {
        none("makeBrowser");
        auto place = std::make_shared<AbsentOrganizationView>(frame);
        return {place, place, [](double) {}, [] {}};
    }
    TreeView makeContactsTree(Rect frame, double, const std::shared_ptr<UIViewController>&) override {
        none("makeContactsTree");
        return {std::make_shared<AbsentOrganizationView>(frame), [] {}};
    }
    std::shared_ptr<ChooseContacterView> makeChooseSource(Rect, const std::shared_ptr<UIViewController>&) override {
        none("makeChooseSource");
        return nullptr;
    }

private:
    static void none(const char* source) {
        std::fprintf(stderr, "HVOrganizationSources: no sources are installed; %s makes no organisation view\n",
                     source);
    }
};

std::shared_ptr<HVOrganizationSources>& installedSources() {
    static std::shared_ptr<HVOrganizationSources> sources = std::make_shared<AbsentOrganizationSources>();
    return sources;
}

}  // namespace

HVOrganizationSources& HVOrganizationSources::current() { return *installedSources(); }

void HVOrganizationSources::install(std::shared_ptr<HVOrganizationSources> sources) {
    installedSources() = sources ? std::move(sources) : std::make_shared<AbsentOrganizationSources>();
}

}  // namespace quenta
