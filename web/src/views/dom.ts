// The page's elements by id, for the views and the event wiring.
export function $<T extends HTMLElement = HTMLElement>(id: string): T {
  const el = document.getElementById(id);
  if (!el) throw new Error(`the page has no #${id}`);
  return el as T;
}

/** Sets an element's text only when it changes, so that a redraw leaves quiet parts of the page alone. */
export function setText(el: Element, text: string): void {
  if (el.textContent !== text) el.textContent = text;
}
