// Greyscale sprite program, fragment stage (GLSL ES 1.00). u_Rate blends between the luminance of the
// tinted texel (0.0: fully grey) and its own colours (1.0). Texels and colours are premultiplied by alpha,
// which the luminance keeps, so edges stay clean.
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
varying vec4 v_color;
uniform sampler2D u_texture;
uniform float u_Rate;

void main() {
    vec4 texel = texture2D(u_texture, v_texCoord) * v_color;
    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(mix(vec3(grey), texel.rgb, u_Rate), texel.a);
}
