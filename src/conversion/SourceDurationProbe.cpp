/*
 * Probes the sources' durations in order on its own thread, giving each known one to the tracker
 * by index.
 */
#include "SourceDurationProbe.h"

#include "JobProgress.h"
#include "MediaFacts.h"

TSourceDurationProbe::TSourceDurationProbe(const QStringList& sources, TJobProgressTracker& tracker)
    : m_thread([this, sources, &tracker] {
          for (int i = 0; i < sources.size() && !m_stop; ++i) {
              if (const TMediaFacts facts = ProbeMediaFacts(sources.at(i), &m_stop); facts.Duration)
                  tracker.SetDuration(i, *facts.Duration);
          }
      })
{
}

TSourceDurationProbe::~TSourceDurationProbe()
{
    // Raised before the join so the loop and a probe under way end early.
    m_stop = true;
    m_thread.join();
}
