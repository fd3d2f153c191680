import type { GuideTopic } from "./guideContent";

/** Title, intro and steps, lower-cased, as the text a search looks in. */
function searchableText(topic: GuideTopic): string {
  return [topic.title, topic.intro, ...topic.steps].join(" ").toLowerCase();
}

/** Topics whose text contains the search as typed (lower-cased, not trimmed). */
export function filterTopics(topics: readonly GuideTopic[], search: string): GuideTopic[] {
  const needle = search.toLowerCase();
  return topics.filter((topic) => searchableText(topic).includes(needle));
}
