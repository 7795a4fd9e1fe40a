#pragma once

#include "Page.h"
#include "RenderContext.h"
#include "platform/db/Query.h"
#include "platform/db/Variant.h"

#include <QPointer>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace platform::report {

class Band;
class Element;
class Group;
class Pipeline;
class Report;

// Turns a report into pages, one page at a time, so that a viewer can show the first page of a
// long report at once and a device can print pages as they come without keeping them.
class PageGenerator {
public:
    explicit PageGenerator(Report& report);
    ~PageGenerator();
    PageGenerator(const PageGenerator&) = delete;
    PageGenerator& operator=(const PageGenerator&) = delete;

    // The next page, or nothing once the report is complete. Errors of the data or of event
    // handlers propagate and end the generation.
    std::optional<Page> next();
    // Every page handed out: the last rows may complete two pages at once.
    bool finished() const { return m_stage == Stage::Done && m_ready.empty(); }
    // Pages produced so far.
    int pagesProduced() const { return m_produced; }
    // Pages of the whole report: known after a first pass, or once finished; else 0.
    int pageCount() const { return m_context.pageCount; }
    QDateTime printDateTime() const { return m_context.printDateTime; }

    // Pages without their contents, for a device that reads the bands as they print
    // (bandPrinted) and no page: bands are measured, not drawn, as in a counting pass. Set
    // before the first page.
    void setDrawing(bool drawing) { m_drawing = drawing; }

    // Called for each band as it prints in the final pass, in reading order, while its row
    // is current, after it was placed on its page.
    std::function<void(const Band&, const RenderContext&)> bandPrinted;

private:
    enum class Stage { NotStarted, Rows, Done };

    void step();
    void start();
    void readForwardOnly();
    void endForwardOnly();
    void beginPass(int pass);
    void endPass();
    void processRow();

    // Groups.
    int breakLevel(int fromOffset, int toOffset) const;
    void openGroups(int level);
    void closeGroups(int level);
    void keepHeadersWithFirstLine(int level);
    double freshRoom(int level) const;
    void reprintOpenHeaders();
    double groupHeight(int level) const;
    double heightAt(const Band& band, int offset) const;

    // Page flow.
    void startPage();
    void finishPage();
    void newPage();
    bool prepareBand(Band& band);
    void printBand(Band& band);
    void notify(const Band& band);
    void noteOutline(const Band& band, double height);
    void noteLink(const Band& band, double top, double height);
    void place(Page& laidOut, double height);
    double bodyBottom() const;
    // The first of two passes only counts pages: bands are measured, not drawn.
    bool counting() const { return m_pass < m_passes; }
    // Whether bands are drawn onto the pages: in the final pass, unless set otherwise.
    bool drawing() const { return m_drawing && !counting(); }
    static TextItem heightMark(double height);

    Report& m_report;
    Pipeline* m_pipeline = nullptr;
    std::vector<Group*> m_groups;
    std::vector<int> m_breakFields;
    std::vector<Element*> m_totals;
    std::vector<Pipeline*> m_pipelines;
    // The query this run set to read forward only, to be set back when it ends.
    QPointer<platform::db::Query> m_forwardQuery;

    Stage m_stage = Stage::NotStarted;
    int m_pass = 1;
    int m_passes = 1;
    int m_produced = 0;
    bool m_drawing = true;
    RenderContext m_context;
    std::deque<Page> m_ready;

    Page m_page;
    Page m_bandBuffer;
    Page m_fixedBuffer;
    double m_y = 0;
    // Groups whose header has printed and whose footer has not, outermost first.
    int m_openGroups = 0;
    bool m_pageHasBody = false;
};

} // namespace platform::report
