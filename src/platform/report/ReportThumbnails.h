#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QListView>
#include <QPixmap>
#include <QPointer>

namespace platform::report {

class ReportPages;

// A strip of small pictures of a report's pages, one per generated page. A picture is drawn
// only when the strip shows it (and a few are kept); the page shown is the selected one;
// clicking a picture shows its page.
class ReportThumbnails : public QListView {
    Q_OBJECT
public:
    // Width of a picture in pixels.
    static constexpr int pictureWidth = 96;

    explicit ReportThumbnails(ReportPages& pages, QWidget* parent = nullptr);

private:
    class Model : public QAbstractListModel {
    public:
        explicit Model(ReportPages& pages);
        int rowCount(const QModelIndex& parent = {}) const override;
        QVariant data(const QModelIndex& index, int role) const override;
        void pageGenerated(int number);

    private:
        QPixmap picture(int number) const;

        ReportPages& m_source;
        int m_pages = 0;
        mutable QCache<int, QPixmap> m_pictures{64};
    };

    void markPage(int number);

    QPointer<ReportPages> m_pages;
    Model m_model;
};

} // namespace platform::report
